// The title screen drawn off screen with the desktop renderer: the settings window over the dimmed,
// blurred title. The frame is written as a PNG to the test's temporary folder to look at.
#include <gtest/gtest.h>

#include <utility>

#include "engine/desktop/DesktopBackend.h"
#include "engine/director/Director.h"
#include "engine/event/InputInjector.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "scenes/title/LevelsLayer.h"
#include "scenes/title/SettingsLayer.h"
#include "support/ScoreCounter.h"
#include "tests/title_screen/OffscreenTitle.h"

namespace td::test
{
namespace
{

class TitleScreenshotTest : public OffscreenTitle
{
protected:
    void SetUp() override
    {
        TitleLaunch::SetUp();
        if (!openWindow(engine::Size(1366, 768)))
            GTEST_SKIP() << "no off-screen display";
    }

    engine::FrameImage capture() { return desktop->captureFrame(&scene()); }
};

TEST_F(TitleScreenshotTest, TheSettingsWindowShowsOverTheDimmedTitle)
{
    step(kSettle);
    const engine::FrameImage plain = capture();
    ASSERT_FALSE(plain.empty());
    tapNode(&title(), "block/menu/settings");
    step(kSettle);
    auto* settings = topWindowAs<SettingsLayer>();
    ASSERT_NE(settings, nullptr);
    const engine::FrameImage covered = capture();
    ASSERT_FALSE(covered.empty());
    const std::string png = testing::TempDir() + "title_settings.png";
    EXPECT_TRUE(covered.savePng(png));
    RecordProperty("screenshot", png);

    // Beside the window the title shows dimmed to a fraction of its brightness.
    for (const engine::Vec2& point : {engine::Vec2(60, 60), engine::Vec2(1080, 600), engine::Vec2(150, 400)})
    {
        SCOPED_TRACE(testing::Message() << point.x << "x" << point.y);
        const int before = brightness(at(plain, point));
        const int after = brightness(at(covered, point));
        EXPECT_GT(before, 100);
        EXPECT_LT(after, before / 3);
    }
    // The window's parchment: light and warm, where the title had sky or meadow.
    engine::Node* panel = getNodeByPath(settings, "window/panel");
    ASSERT_NE(panel, nullptr);
    const engine::Color4B parchment = at(covered, pointOf(panel, 0.5f, 0.25f));
    EXPECT_GT(brightness(parchment), 200);
    EXPECT_GT(parchment.r, parchment.b + 20);
    // The sound slider at full volume: its green progress runs to the right end; the music slider at
    // 30 % shows its dark bar there.
    const std::pair<const char*, bool> sliders[] = {{"window/sound", true}, {"window/music", false}};
    for (const auto& [path, green] : sliders)
    {
        SCOPED_TRACE(path);
        engine::Node* slider = getNodeByPath(settings, path);
        ASSERT_NE(slider, nullptr);
        const engine::Color4B bar = at(covered, pointOf(slider, 0.8f, 0.5f));
        EXPECT_EQ(bar.g > bar.r + 40, green);
        EXPECT_EQ(brightness(bar) < 100, !green);
    }
}

TEST_F(TitleScreenshotTest, TheLevelListHighlightsTheTappedLevelAndTheQuitQuestionShowsItsAnswers)
{
    // Without fuel a tapped level is only chosen: no battle starts over the list.
    ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    title().openLevels();
    step(kSettle);
    auto* levels = topWindowAs<LevelsLayer>();
    ASSERT_NE(levels, nullptr);
    ScrollMenu* list = levels->getList();
    ASSERT_EQ(list->getItemsCount(), 6u);
    tapAt(centreOf(list->getItem(0)));
    step();
    const engine::FrameImage shown = capture();
    EXPECT_TRUE(shown.savePng(testing::TempDir() + "title_levels.png"));
    // Beside the caption of each row: the chosen first level golden, the locked second one grey.
    const engine::Color4B chosen = at(shown, pointOf(list->getItem(0), 0.6f, 0.8f));
    const engine::Color4B locked = at(shown, pointOf(list->getItem(1), 0.6f, 0.8f));
    EXPECT_GT(chosen.r, chosen.b + 80);
    EXPECT_LT(std::abs(locked.r - locked.b), 40);
    EXPECT_LT(brightness(locked), brightness(chosen));
    // The locked level chosen: a clay red, not the gold of an open one.
    tapAt(centreOf(list->getItem(1)));
    step();
    const engine::FrameImage refusedFrame = capture();
    EXPECT_TRUE(refusedFrame.savePng(testing::TempDir() + "title_levels_refused.png"));
    const engine::Color4B refused = at(refusedFrame, pointOf(list->getItem(1), 0.6f, 0.8f));
    EXPECT_GT(refused.r, refused.g + 40);
    EXPECT_LT(refused.g - refused.b, 50) << "gold has much more green than blue";
    EXPECT_GT(chosen.g - chosen.b, 60);

    pressBack();
    step(kSettle);
    tapNode(&title(), "block/menu/quit");
    step(kSettle);
    engine::Node* dialog = topWindow();
    const engine::FrameImage asked = capture();
    EXPECT_TRUE(asked.savePng(testing::TempDir() + "title_quit.png"));
    const engine::Color4B yes = at(asked, pointOf(getNodeByPath(dialog, "window/menu/yes"), 0.3f, 0.6f));
    const engine::Color4B no = at(asked, pointOf(getNodeByPath(dialog, "window/menu/no"), 0.3f, 0.6f));
    EXPECT_GT(yes.g, yes.r + 40);
    EXPECT_GT(no.r, no.g + 40);

    // A finger held on "no": the pressed frame shows, its face down on the lip.
    auto* answer = getNodeByPath<mlMenuItem>(dialog, "window/menu/no");
    ASSERT_NE(answer, nullptr);
    engine::InputInjector::current().touchBegan(0, centreOf(answer));
    step(kSettle);
    EXPECT_TRUE(answer->getSelectedImage()->isVisible());
    EXPECT_FALSE(answer->getNormalImage()->isVisible());
    EXPECT_EQ(answer->getImageSelected(), "ui::icon_no_pressed.png");
    const engine::FrameImage pressed = capture();
    EXPECT_TRUE(pressed.savePng(testing::TempDir() + "title_quit_pressed.png"));
    const engine::Color4B held = at(pressed, pointOf(answer->getSelectedImage(), 0.5f, 0.26f));
    EXPECT_GT(held.r, held.g + 40);
    engine::InputInjector::current().touchCancelled(0, centreOf(answer));
    step();
}

}  // namespace
}  // namespace td::test
