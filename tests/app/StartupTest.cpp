/*
 * Checks the start of the app: first the helpers that choose search paths and the design
 * resolution, then whole launches of an AppDelegate against a scratch resource folder. LaunchTest
 * writes the ini files that a test needs, launches, and reads the outcome from the shared Config,
 * the macros and the Director. These outlive the AppDelegate, so the fixture clears state around
 * each test, and a test that launches twice does so in between.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "ml/Config.h"
#include "ml/MainThreadFunc.h"
#include "ml/loadxml/Macros.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

TEST(Startup, SearchPathsPutTheLanguageFolderOfTheBuildFolderFirst)
{
    EXPECT_EQ(searchPathsFor("F", "ru"), (std::vector<std::string>{"F/ru", "F", "ru", ""}));
}

TEST(Startup, DesignResolutionTable)
{
    struct Case
    {
        engine::Size frame;
        bool byHeight;
        engine::Size design;
    };
    // Wide frames get a width of 1136 and keep their shape: 2560x1440 gives 1440 * 1136 / 2560 =
    // 639. By height the 768 is fixed instead: 2560 * 768 / 1440 = 1365.333. The 4:3 frames come
    // out as 1024x768.
    const Case cases[] = {
        {{2560, 1440}, false, {1136, 639}},
        {{2048, 1536}, false, {1024, 768}},
        {{2560, 1440}, true, {1365.333f, 768}},
        {{800, 600}, false, {1024, 768}},
        {{1366, 768}, false, {1136, 638.6881f}},
        {{1024, 768}, false, {1024, 768}},
    };
    for (const Case& c : cases)
    {
        engine::Size design = designResolutionFor(c.frame, c.byHeight);
        // The table holds rounded values such as 1365.333, so an exact comparison would fail.
        EXPECT_NEAR(design.width, c.design.width, 0.01f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(design.height, c.design.height, 0.01f) << c.frame.width << "x" << c.frame.height;
    }
}

namespace
{

// A launch against a resource folder of the test's own.
class LaunchTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        engine::Director::resetInstance();  // no view: the launch makes its own
        Config::reset();
        xmlLoader::macros::clear();
        fs::create_directories(_root.path("ini"));
        engine::FileUtils::resetInstance();
        // Set after the reset, because the path belongs to the new instance. It lies in the
        // scratch folder, so what a launch saves stays there.
        engine::FileUtils::getInstance()->setWritablePath(_root.path("writable/"));
    }
    void TearDown() override
    {
        Config::reset();
        xmlLoader::macros::clear();
        Singlton<MainThreadFunc>::reset();
        engine::FileUtils::resetInstance();
        EngineTest::TearDown();
    }
    void write(const std::string& relative, const std::string& text) { _root.write(relative, text); }
    bool launch()
    {
        AppDelegate app;
        // A fixed seed makes random choices the same in every run.
        app.setRandomSeed(42);
        app.setResourceRoot(_root.path());
        return app.applicationDidFinishLaunching();
    }
    td::test::ScratchResources _root{"launch"};
};

}  // namespace

TEST_F(LaunchTest, WithoutAConfigFileOnlyTheDefaultsApply)
{
    td::test::LogCapture log;
    ASSERT_TRUE(launch());
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/config.xml]"));
    EXPECT_EQ(xmlLoader::macros::parse("fuel ##useFuel##"), "fuel yes");
    // One yes/no setting feeds a pair of macros with opposite values.
    EXPECT_EQ(xmlLoader::macros::parse("##use_fuel##/##unuse_fuel##"), "yes/no");
    EXPECT_EQ(Config::shared().get("adsTypeBanner"), "none");
    EXPECT_EQ(Config::shared().get("heroesAvailabled"), "");
    // Missing sounds.xml: the reference expands to its own name.
    EXPECT_EQ(xmlLoader::macros::parse("##sound_button##"), "sound_button");
    step();
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "MainGS");
}

TEST_F(LaunchTest, HeroesAvailabledFollowsHeroesCountUnlessSetItself)
{
    write("ini/config.xml", "<config><heroesCount>4</heroesCount></config>");
    ASSERT_TRUE(launch());
    EXPECT_EQ(Config::shared().get("heroesAvailabled"), "4");

    // The second launch needs an empty Config and a new Director; otherwise what the first one
    // left could pass for its result.
    Config::reset();
    engine::Director::resetInstance();
    write("ini/config.xml", "<config><heroesCount>4</heroesCount><heroesAvailabled>2</heroesAvailabled></config>");
    ASSERT_TRUE(launch());
    EXPECT_EQ(Config::shared().get("heroesAvailabled"), "2");
}

TEST_F(LaunchTest, SoundNamesAndConfigurationBecomeMacros)
{
    write("ini/config.xml", "<config><useHeroRoom>yes</useHeroRoom><startscore>7</startscore></config>");
    // Both ways to name a sound are covered, the value attribute and the element's text. The
    // macros inside are expanded in turn: ##sound_dir##Click##sound_ext## becomes
    // audio/sound/Click.mp3.
    write("ini/sounds.xml",
          "<sounds><sound_button value=\"##sound_dir##Click##sound_ext##\"/>"
          "<music_map name=\"music_map\">##music_dir##map##music_ext##</music_map></sounds>");
    ASSERT_TRUE(launch());
    using xmlLoader::macros::parse;
    EXPECT_EQ(parse("##sound_button##"), "audio/sound/Click.mp3");
    EXPECT_EQ(parse("##music_map##"), "audio/music/map.mp3");
    EXPECT_EQ(parse("##startscore##"), "7");
    EXPECT_EQ(parse("##USE_HEROROOM##,##NOUSE_HEROROOM##,##PLATFORM_ANDROID##"), "yes,no,yes");
}

TEST_F(LaunchTest, TheWindowAndDesignResolutionAreSetUp)
{
    ASSERT_TRUE(launch());
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), engine::Size(1366, 768));
    // The 1366x768 frame gets the same 1136 wide design as in the resolution table.
    EXPECT_NEAR(view->getDesignResolutionSize().width, 1136.f, 0.01f);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(LaunchTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt)
{
    // Not made through launch(), whose AppDelegate is gone when it returns: here the same object
    // must receive the background and foreground calls.
    AppDelegate app;
    app.setResourceRoot(_root.path());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}
