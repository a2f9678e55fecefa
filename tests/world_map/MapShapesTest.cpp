// The world map drawn off screen at the shapes of real screens (16:9 and 20:9, English and Russian): at
// the start, in the middle of the campaign, with the launch window and with the survival screen. Every
// frame is written as a PNG to the test's temporary folder ("map_" + shape + "_" + what) to look at;
// the drawing is checked at known pixels.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "ml/Language.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "scenes/map/LaunchLevelLayer.h"
#include "scenes/map/SurvivalLayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/support/FrameChecks.h"
#include "tests/title_screen/OffscreenTitle.h"
#include "tests/world_map/MapLaunch.h"

namespace td::test
{
namespace
{

class MapShapesTest : public MapLaunchOf<OffscreenTitle>, public ::testing::WithParamInterface<ScreenShape>
{
protected:
    void SetUp() override
    {
        MapLaunchOf<OffscreenTitle>::SetUp();
        const ScreenShape& shape = GetParam();
        const DeviceLanguage language = shape.language;
        Language::setDeviceLanguageSource([language] { return language; });
        useTutorials(false);
        if (!openWindow(engine::Size(float(shape.width), float(shape.height))))
            GTEST_SKIP() << "no off-screen display";
    }

    engine::FrameImage capture(const std::string& what)
    {
        return OffscreenTitle::capture(std::string("map_") + GetParam().name + "_" + what);
    }

    // Opens the map with `passed` levels won (three stars each but the last, which has one).
    MapLayer* openWith(int passed)
    {
        UserData& record = UserData::shared();
        for (int i = 0; i < passed; ++i)
        {
            const int stars = i + 1 == passed ? 1 : 3;
            record.level_setScoresByIndex(i, stars);
            record.write("levelstars_" + std::to_string(i), stars);
        }
        record.level_setCountPassed(passed);
        // The path to this progress was drawn on an earlier visit: it stands at once, the flags grow in
        // within a second.
        record.write("map_level_" + std::to_string(passed) + "_pathshowed", 1);
        ScoreCounter::shared().setMoney(kMoneyFuel, 7, true);
        MapLayer* map = dynamic_cast<MapLayer*>(openMap());
        step(60);
        return map;
    }

    // Grass: green above red and blue.
    static void expectGrass(const engine::Color4B& c, const std::string& what)
    {
        EXPECT_GT(c.g, c.r + 10) << what;
        EXPECT_GT(c.g, c.b + 40) << what;
    }
    // The fog: light and a little blue.
    static void expectFog(const engine::Color4B& c, const std::string& what)
    {
        EXPECT_GT(brightness(c), 200) << what;
        EXPECT_GE(c.b + 4, c.r) << what;
    }
};

TEST_P(MapShapesTest, AtTheStartOneFlagStandsOnTheGrassAndTheFogCoversTheRest)
{
    MapLayer* map = openWith(0);
    ASSERT_NE(map, nullptr);
    const engine::FrameImage frame = capture("start");
    mlMenuItem* flag = map->getFlag(0);
    expectOnScreen(flag, "first flag");
    // The blue banner of the next level.
    const engine::Color4B banner = at(frame, pointOf(flag, 0.72f, 0.6f));
    EXPECT_GT(banner.b, banner.r + 60) << "banner";
    // Grass between the camp and the flag; fog far to the right.
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    expectGrass(at(frame, map->getMapNode()->convertToWorldSpace(engine::Vec2(150, 420))), "meadow");
    expectFog(at(frame, engine::Vec2(screen.width - 20, screen.height * 0.5f)), "fog");
    for (const char* button : {"back", "laboratory", "heroes", "itemshop", "survival"})
        expectOnScreen(getNodeByPath(map, std::string("menu/") + button), button);
}

TEST_P(MapShapesTest, MidCampaignTheWonFlagsShowTheirStarsAlongTheDottedPath)
{
    MapLayer* map = openWith(2);
    ASSERT_NE(map, nullptr);
    EXPECT_GT(map->getPathDotsCount(), 20u);
    const engine::FrameImage frame = capture("mid");
    // The first flag golden (three stars), the second bronze (one), the third the blue next one.
    const engine::Color4B gold = at(frame, pointOf(map->getFlag(0), 0.72f, 0.6f));
    EXPECT_GT(gold.r, gold.b + 100) << "golden banner";
    EXPECT_GT(gold.g, gold.b + 60) << "golden banner";
    engine::Node* star = getNodeByPath(map->getFlag(0), "star2");
    ASSERT_TRUE(star && star->isVisible());
    const engine::Color4B starColour = at(frame, pointOf(star, 0.5f, 0.5f));
    EXPECT_GT(starColour.r, starColour.b + 80) << "star";
    EXPECT_FALSE(getNodeByPath(map->getFlag(1), "star2")->isVisible());
    const engine::Color4B next = at(frame, pointOf(map->getFlag(2), 0.72f, 0.6f));
    EXPECT_GT(next.b, next.r + 60) << "next banner";
}

TEST_P(MapShapesTest, TheLaunchWindowShowsThePreviewPricesAndPlayButton)
{
    MapLayer* map = openWith(1);
    ASSERT_NE(map, nullptr);
    map->cb_showChoose(0);
    step(kSettle);
    auto* launch = dynamic_cast<LaunchLevelLayer*>(topWindow());
    ASSERT_NE(launch, nullptr);
    const engine::FrameImage frame = capture("launch");
    for (const char* part : {"window/panel", "window/preview", "window/menu/play_normal", "window/menu/play_hard",
                             "window/menu/close", "window/caption", "window/normal/gold"})
        expectOnScreen(getNodeByPath(launch, part), part);
    const engine::Color4B play = at(frame, pointOf(getNodeByPath(launch, "window/menu/play_normal"), 0.1f, 0.5f));
    EXPECT_GT(play.g, play.b + 50) << "green play button";
    const engine::Color4B parchment = at(frame, pointOf(getNodeByPath(launch, "window/panel"), 0.5f, 0.12f));
    EXPECT_GT(brightness(parchment), 180) << "parchment";
    // The map's corner dimmed under the window.
    EXPECT_LT(brightness(at(frame, engine::Vec2(4, 4))), 110);
}

TEST_P(MapShapesTest, TheSurvivalScreenShowsItsThreeArenas)
{
    MapLayer* map = openWith(2);
    ASSERT_NE(map, nullptr);
    tapNode(map, "menu/survival");
    step(kSettle);
    auto* survival = dynamic_cast<SurvivalLayer*>(topWindow());
    ASSERT_NE(survival, nullptr);
    const engine::FrameImage frame = capture("survival");
    for (const char* panel : {"window/levels/1", "window/levels/2", "window/levels/3"})
    {
        expectOnScreen(getNodeByPath(survival, std::string(panel) + "/card"), panel);
        const engine::Color4B play =
            at(frame, pointOf(getNodeByPath(survival, std::string(panel) + "/menu/play"), 0.3f, 0.75f));
        EXPECT_GT(play.g, play.b + 50) << panel;
    }
}

const ScreenShape kShapes[] = {
    {"16x9_1x_en", 1366, 768, 1.f, DeviceLanguage::English},
    {"16x9_2x_ru", 2560, 1440, 2.f, DeviceLanguage::Russian},
    {"20x9_1x_ru", 1200, 540, 1.f, DeviceLanguage::Russian},
    {"20x9_2x_en", 2400, 1080, 2.f, DeviceLanguage::English},
};

INSTANTIATE_TEST_SUITE_P(Screens, MapShapesTest, ::testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
