/*
 * Drives a LayerLoader inside a running scene and checks its progress, its percentage and the
 * moment its finish callback fires. Textures arrive through the shared TextureCache, so a test
 * first calls loadCurrentTexture() and then deliver(), which waits for the background thread and
 * steps a frame so that completions reach the loader. Tests about time alone use step() instead.
 * The fixture counts finish callbacks in `finished`, which shows both a missing and a repeated
 * finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node/Scene.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/TextureCache.h"
#include "ml/ImageManager.h"
#include "ml/LayerLoader.h"
#include "ml/NodeHelpers.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

const std::vector<std::string> kThreeImages = {"images/square.png", "images/maings/progbar1.png",
                                               "images/maings/progbar2.png"};

class LayerLoaderTest : public ScenesTest
{
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        scene = engine::Scene::create();
        run(scene);
    }

    // The finish callback captures the fixture, and the loader becomes a child of the running
    // scene so that stepping frames updates it. Loading does not begin here: a test can still set
    // a duration or add sheets before loadCurrentTexture().
    IntrusivePtr<LayerLoader> start(const std::vector<std::string>& resources, bool report = false)
    {
        IntrusivePtr<LayerLoader> loader = LayerLoader::create(
            resources, [this] { ++finished; }, report);
        scene->addChild(loader);
        return loader;
    }
    // Lets the background loader finish and the completions arrive, `frames` times.
    void deliver(int frames = 1)
    {
        // One pass may not be enough: the three-image test delivers six frames before it expects
        // the end.
        for (int i = 0; i < frames; ++i)
        {
            engine::TextureCache::getInstance()->waitForLoader();
            step();
        }
    }

    IntrusivePtr<engine::Scene> scene;
    int finished = 0;
};

TEST_F(LayerLoaderTest, TheBarRunsOneResourceAheadAndFinishesOnce)
{
    IntrusivePtr<LayerLoader> loader = start(kThreeImages);
    // Nothing has loaded yet, but the bar already counts the resource in hand: (0 + 1) / 3 is 33.3
    // percent.
    EXPECT_NEAR(loader->getLoadingPercent(), 100.f / 3, 1e-3);
    loader->loadCurrentTexture();
    deliver(6);
    EXPECT_EQ(loader->getProgress(), 3);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 100.f);
    auto* bar = getNodeByPath<engine::ProgressTimer>(loader, "barnode/timer");
    ASSERT_NE(bar, nullptr);
    // Further frames after the end must not call the finish callback again.
    step(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, AMinimalDurationHoldsTheEndBack)
{
    IntrusivePtr<LayerLoader> loader = start({"images/square.png"});
    loader->setMinimalLoadingDuration(2.f);
    loader->loadCurrentTexture();
    deliver(3);
    EXPECT_EQ(loader->getProgress(), 1);
    // With the 3 delivered frames this makes 83, about 1.4 of the 2 seconds, so time caps the
    // percentage near 69 although the texture is in. Another 40 frames pass the 2 seconds.
    step(80);
    EXPECT_EQ(finished, 0);
    EXPECT_LE(loader->getLoadingPercent(), 100.f * 1.5f / 2 + 1);
    step(40);
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, NothingToLoadIsAFullBarThatFinishesAtOnce)
{
    IntrusivePtr<LayerLoader> loader = start({});
    EXPECT_FLOAT_EQ(loader->getLoadingPercent(), 100.f);
    loader->loadCurrentTexture();
    step();
    EXPECT_EQ(finished, 1);
}

TEST_F(LayerLoaderTest, SheetsAreRegisteredWhenTheirTextureArrives)
{
    IntrusivePtr<LayerLoader> loader = start({});
    loader->addPlists({{"images/ui/ui.plist", "ui"}, {"images/ui/ui.plist", ""}, {"ini/frames.xml", "xml"}});
    // The xml description adds no resource, so three entries give two. A sheet without a name of
    // its own is listed under its plist path.
    ASSERT_EQ(loader->getResources().size(), 2u);
    EXPECT_EQ(loader->getResources()[0], LayerLoader::Resource("ui", "images/ui/ui.png"));
    EXPECT_EQ(loader->getResources()[1], LayerLoader::Resource("images/ui/ui.plist", "images/ui/ui.png"));
    EXPECT_EQ(ImageManager::shared().spriteFrame("ui::button_normal.png"), nullptr);
    loader->loadCurrentTexture();
    deliver(4);
    EXPECT_EQ(finished, 1);
    EXPECT_NE(ImageManager::shared().spriteFrame("ui::button_normal.png"), nullptr);
}

TEST_F(LayerLoaderTest, ATextureWhoseCompletionNeverComesIsTakenAfterASecond)
{
    LogCapture log;
    IntrusivePtr<LayerLoader> loader = start({"images/square.png"});
    loader->loadCurrentTexture();
    // The completion is lost; the texture still reaches the cache.
    engine::TextureCache::getInstance()->unbindImageAsync("images/square.png");
    // 30 frames are half a second, too early for the fallback; the next 40 bring the total to
    // about 1.17 seconds.
    deliver(30);
    EXPECT_EQ(loader->getProgress(), 0);
    deliver(40);
    EXPECT_EQ(loader->getProgress(), 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(
        log.contains("LayerLoader::update() callback did not called, image loaded, name=images/square.png"));
}

TEST_F(LayerLoaderTest, AReportingLoaderSendsItsPercentEveryHalfSecond)
{
    std::vector<int> reports;
    // The report function is static and captures a local, so it must not outlive the test;
    // resetServices() clears it in TearDown().
    LayerLoader::setReportFunction([&reports](int percent) { reports.push_back(percent); });
    IntrusivePtr<LayerLoader> loader = start({}, true);
    loader->setMinimalLoadingDuration(10.f);
    // Six steps of 0.25 make 1.5 seconds of the 10, hence reports at 0.5, 1 and 1.5 seconds of 5,
    // 10 and 15 percent.
    step(6, 0.25f);
    EXPECT_EQ(reports, (std::vector<int>{5, 10, 15}));
}

TEST_F(LayerLoaderTest, TheLoaderStandsAtAThirdOfTheScreenWithItsBar)
{
    LogCapture log;
    IntrusivePtr<LayerLoader> loader = start({});
    // On a 1024 x 768 screen this is half the width and a third of the height; the bar hangs a
    // tenth of the height, 76.8, below.
    EXPECT_EQ(loader->getPosition(), engine::Vec2(512, 256));
    engine::Node* barNode = loader->getChildByName("barnode");
    ASSERT_NE(barNode, nullptr);
    EXPECT_NE(barNode->getChildByName("bg"), nullptr);
    EXPECT_EQ(barNode->getPosition(), engine::Vec2(0, -76.8f));
    EXPECT_TRUE(log.contains("LayerLoader: layer->start()"));
}

}  // namespace
}  // namespace td::test
