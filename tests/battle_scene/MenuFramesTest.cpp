// The tower menus, the pause window and the result windows drawn off screen, in English and in
// Russian. Each frame is written as a PNG to the test's temporary folder to look at, and checked at
// known pixels: the buttons and windows are where the battle's map was before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/label/Label.h"
#include "ml/Language.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/LevelStatisticLayer.h"
#include "scenes/gamegs/MenuCreateTower.h"
#include "scenes/gamegs/MenuTower.h"
#include "support/ScoreCounter.h"
#include "tests/battle_scene/BattleLaunch.h"
#include "tests/battle_scene/FramePixels.h"
#include "tests/support/KeepGraphicsDriversLoaded.h"

namespace td::test
{
namespace
{

// Draws the battle's menus and windows off screen and judges them by single pixels and by label
// texts. SetUp launches the battle in the language of the test parameter and keeps its first
// frame, so that frame has to be captured before any menu opens. Later frames are compared with it
// point by point, using the sum of the red, green and blue differences, from 0 to 765, with alpha
// left out. One test walks through the build menu, tower menu, pause, victory and defeat in a
// single scene, closing each before the next.
int difference(const engine::Color4B& a, const engine::Color4B& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class MenuFramesTest : public BattleLaunch, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The last argument, 0, keeps a video driver already set in the environment. It must be
        // set before the backend opens, because SDL reads it when its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        BattleLaunch::SetUp();
        const std::string language = GetParam();
        // Set before the launch so that the battle's texts are loaded in this language; the check
        // after the launch confirms it. The lambda holds its own copy of the string, as it can be
        // called after SetUp has returned.
        Language::setDeviceLanguageSource(
            [language] { return language == "ru" ? DeviceLanguage::Russian : DeviceLanguage::English; });
        auto backend = std::make_unique<engine::DesktopBackend>();
        // A machine without such a display skips the test instead of failing it; a skip in SetUp
        // also keeps the test body from running.
        if (!backend->open(engine::Size(1136, 640), false, true))
            GTEST_SKIP() << "no off-screen display";
        // The plain pointer is taken before the ownership moves into launchBattle, and serves
        // later just to capture frames.
        desktop = backend.get();
        ASSERT_TRUE(launchBattle(0, std::move(backend)));
        ASSERT_EQ(Language::shared().current(), language);
        start = capture("start");
    }

    // Draws the running scene as it stands and runs no steps, so callers let animations settle
    // first. The language is part of the file name, as in menus_ru_pause.png, so the two runs do
    // not overwrite each other, and the path goes into the test report under the frame's name.
    engine::FrameImage capture(const std::string& name)
    {
        engine::FrameImage image = desktop->captureFrame(engine::Director::getInstance()->getRunningScene());
        const std::string png = testing::TempDir() + "menus_" + GetParam() + "_" + name + ".png";
        EXPECT_TRUE(image.savePng(png));
        RecordProperty(name, png);
        return image;
    }

    static engine::Color4B at(const engine::FrameImage& image, const engine::Vec2& point)
    {
        return framePixel(image, point);
    }
    // The node's point changed from the battle's first frame: something is drawn over the map there.
    void expectDrawn(const engine::FrameImage& frame, const engine::Node* node, float fx, float fy)
    {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 point = pointOf(node, fx, fy);
        // The threshold keeps slight changes of the map from passing as a drawn menu: channel
        // differences of 10, 20 and 20 add up to 50 and fail, while 25 in each give 75 and pass.
        EXPECT_GT(difference(at(start, point), at(frame, point)), 60) << node->getName();
    }
    // Waits for kSettle steps after the tap, so that a frame captured next shows the menu at rest.
    void press(engine::Node* button)
    {
        ASSERT_NE(button, nullptr);
        tapAt(centreOf(button));
        step(kSettle);
    }
    static std::string textOf(engine::Node* root, const std::string& path)
    {
        auto* label = getNodeByPath<engine::Label>(root, path);
        return label ? label->getString() : "";
    }

    engine::DesktopBackend* desktop = nullptr;
    engine::FrameImage start;
};

TEST_P(MenuFramesTest, TheTowerMenusPauseAndResultWindows)
{
    TowerPlace* place = nullptr;
    // The loop does not stop at a match, so the last active place in the list is used.
    for (const IntrusivePtr<TowerPlace>& candidate : layer().getTowerPlaces())
        if (candidate->getActive())
            place = candidate.ptr();
    ASSERT_NE(place, nullptr);
    const engine::Point where = place->getPosition();
    // Enough money is set for the tower to be bought, whatever the level starts with.
    ScoreCounter::shared().setMoney(kMoneyGear, 500, false);
    tapMap(where);
    auto* build = dynamic_cast<MenuCreateTower*>(layer().getMenuCreateTower());
    // The first press just chooses the tower and brings up its description and the confirm button;
    // the tower is built by the press on that button further down.
    press(build->button("machinegun", true));
    const engine::FrameImage buildFrame = capture("build");
    expectDrawn(buildFrame, build->button("machinegun", true), 0.5f, 0.5f);
    expectDrawn(buildFrame, build->getChildByName("desc"), 0.5f, 0.5f);
    const engine::Color4B confirm = at(buildFrame, pointOf(build->getConfirm(), 0.5f, 0.15f));
    // Green must lead blue by more than 40: a pixel with green 180 and blue 90 passes, a grey one
    // does not.
    EXPECT_GT(confirm.g, confirm.b + 40) << "the green confirmation";
    EXPECT_FALSE(textOf(build, "desc/name").empty());
    EXPECT_EQ(textOf(build, "desc/name"), Language::shared().string("machinegun_name"));

    press(build->getConfirm());
    tapMap(where + engine::Point(0, 10));
    auto* tower = dynamic_cast<MenuTower*>(layer().getMenuTower());
    ASSERT_FALSE(tower->isClosed());
    // tapMap does not wait for kSettle as press does, so the menu is given its time here before
    // the capture.
    step(kSettle);
    const engine::FrameImage towerFrame = capture("tower");
    expectDrawn(towerFrame, tower->item("sell"), 0.5f, 0.5f);
    // Whether the tower can be upgraded depends on the level, so the check takes the lock if it is
    // shown and the upgrade button otherwise.
    expectDrawn(towerFrame, tower->item("lock")->isVisible() ? tower->item("lock") : tower->item("upgrade"), 0.5f,
                0.5f);
    // A tap on bare ground closes the tower menu, so that it is not in the pause frame.
    tapMap(engine::Point(560, 80));

    tapNode(&interface(), "menu/pause");
    step(kSettle);
    engine::Layer* pause = battle().getPauseLayer();
    ASSERT_NE(pause, nullptr);
    const engine::FrameImage pauseFrame = capture("pause");
    expectDrawn(pauseFrame, getNodeByPath(pause, "window/panel"), 0.5f, 0.5f);
    expectDrawn(pauseFrame, getNodeByPath(pause, "window/menu/resume"), 0.5f, 0.5f);
    expectDrawn(pauseFrame, getNodeByPath(pause, "window/options/sound_on"), 0.5f, 0.5f);
    EXPECT_EQ(textOf(pause, "window/caption"), Language::shared().string("pause"));
    tapNode(pause, "window/menu/resume");
    step(kSettle);

    // finishGame is not told the outcome. It follows from the lives: they are untouched here,
    // which gives a victory, and set to 0 before the second call, which gives a defeat.
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return battle().getResultLayer() != nullptr; }, 30));
    step(kSettle);
    auto* victory = dynamic_cast<LevelStatisticLayer*>(battle().getResultLayer());
    ASSERT_NE(victory, nullptr);
    ASSERT_TRUE(victory->isVictory());
    const engine::FrameImage victoryFrame = capture("victory");
    const engine::Color4B star = at(victoryFrame, pointOf(getNodeByPath(victory, "window/star2"), 0.5f, 0.5f));
    EXPECT_GT(star.r, star.b + 80) << "a gold star";
    expectDrawn(victoryFrame, getNodeByPath(victory, "window/menu/next"), 0.5f, 0.5f);
    EXPECT_EQ(textOf(victory, "window/caption"), Language::shared().string("victory"));

    tapNode(victory, "window/menu/restart");
    // The restart takes some frames. The old window must be gone and the board unfinished, and
    // then the interface back in its normal mode, before the new battle can be ended.
    ASSERT_TRUE(stepUntil([this] { return battle().getResultLayer() == nullptr && !board().isFinished(); }, 30));
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));
    ScoreCounter::shared().setMoney(kMoneyLives, 0, false);
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return battle().getResultLayer() != nullptr; }, 30));
    step(kSettle);
    auto* defeat = dynamic_cast<LevelStatisticLayer*>(battle().getResultLayer());
    ASSERT_NE(defeat, nullptr);
    ASSERT_FALSE(defeat->isVictory());
    const engine::FrameImage defeatFrame = capture("defeat");
    const engine::Color4B empty = at(defeatFrame, pointOf(getNodeByPath(defeat, "window/empty2"), 0.5f, 0.5f));
    // Grey means that the channels lie close together: 120, 125 and 130 spread by 10 and pass,
    // while a gold 250, 200 and 60 spread by 190 and would fail.
    EXPECT_LT(std::max({empty.r, empty.g, empty.b}) - std::min({empty.r, empty.g, empty.b}), 60)
        << "an empty star is grey";
    expectDrawn(defeatFrame, getNodeByPath(defeat, "window/menu/restart"), 0.5f, 0.5f);
    EXPECT_EQ(textOf(defeat, "window/caption"), Language::shared().string("defeat"));
}

// The generator makes the language the suffix of the test's name, so a failure shows which one it
// was in. Googletest needs these suffixes to be unique and free of special characters.
INSTANTIATE_TEST_SUITE_P(Languages, MenuFramesTest, testing::Values("en", "ru"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace td::test
