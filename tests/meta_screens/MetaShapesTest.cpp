// Every meta-game screen drawn off screen at the shapes of real screens (16:9 and 20:9), at a size that
// reads the 1x art and one that reads the 2x art, in English and Russian. Every frame is written as a
// PNG to the test's temporary folder ("meta_" + shape + "_" + screen) to look at; the layout is checked
// by the nodes' boxes and the drawing at known pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/desktop/FrameImage.h"
#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/Language.h"
#include "ml/NodeHelpers.h"
#include "scenes/lab/Laboratory.h"
#include "scenes/meta/MetaLayer.h"
#include "scenes/rewards/RouleteLayer.h"
#include "scenes/rewards/SlotMachineLayer.h"
#include "scenes/rewards/UserGifts.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "scenes/tutorial/Tutorial.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"
#include "tests/support/FrameChecks.h"
#include "tests/title_screen/OffscreenTitle.h"

namespace td::test
{
namespace
{

// Runs each test once per entry of kShapes. SetUp leaves the game on the title with 640 gold, 12
// tickets and tutorials off, and keeps a picture of that title in `bare`. The tests then open a
// screen, capture it and compare points of the new frame with fixed colour limits or with `bare`.
class MetaShapesTest : public MetaScreensOf<OffscreenTitle>, public ::testing::WithParamInterface<ScreenShape>
{
protected:
    void SetUp() override
    {
        MetaScreensOf<OffscreenTitle>::SetUp();
        const ScreenShape& shape = GetParam();
        // Copied so that the lambda holds the value itself and not a reference to the test's
        // parameter.
        const DeviceLanguage language = shape.language;
        Language::setDeviceLanguageSource([language] { return language; });
        useTutorials(false);
        // The language source and the tutorials switch are set before this, so the game starts
        // with them. Without a display the skip ends SetUp, and the test body is not run.
        if (!openWindow(engine::Size(float(shape.width), float(shape.height))))
            GTEST_SKIP() << "no off-screen display";
        setGold(640);
        setTickets(12);
        step(kSettle);
        // Taken last, when the money is set and the title has settled, because expectWindow
        // measures the dimming against it.
        bare = capture("title");
    }

    // The shape's name keeps the pictures of different runs apart: the menu at the first shape is
    // "meta_16x9_1x_en_menu".
    engine::FrameImage capture(const std::string& what)
    {
        return OffscreenTitle::capture(std::string("meta_") + GetParam().name + "_" + what);
    }

    // Light and warm: the parchment of a window.
    static void expectParchment(const engine::Color4B& c, const std::string& what)
    {
        // Brightness alone would accept white or light grey too; red must lead blue by more than
        // 20 for the warm tone.
        EXPECT_GT(brightness(c), 185) << what;
        EXPECT_GT(c.r, c.b + 20) << what;
    }

    // The window's parts on the screen, its parchment at a bare point (fractions of the panel), the
    // title dimmed beside it, and the currency bar's gold plate on top.
    void expectWindow(engine::Node* layer, const std::vector<std::string>& parts, const std::string& panel,
                      const engine::Vec2& paper, const engine::FrameImage& frame)
    {
        // A failed assertion leaves only this helper, and the test that called it goes on.
        ASSERT_NE(layer, nullptr);
        for (const std::string& part : parts)
            expectOnScreen(getNodeByPath(layer, part), part);
        engine::Node* back = getNodeByPath(layer, panel);
        ASSERT_NE(back, nullptr) << panel;
        // `paper` has to name a spot of the panel free of text and pictures, in both languages; it
        // must be chosen again when a layout changes.
        expectParchment(at(frame, pointOf(back, paper.x, paper.y)), "parchment of " + panel);
        const engine::Vec2 corner(6, 6);
        // The corner must fall below half its brightness on the bare title, with 10 to spare: from
        // 100 it has to drop under 60. The allowance keeps a corner that is already dark from
        // failing.
        EXPECT_LT(brightness(at(frame, corner)), brightness(at(bare, corner)) / 2 + 10);
        engine::Node* plate = getNodeByPath(&scene(), "scorelayer/bar/gold/plate");
        ASSERT_NE(plate, nullptr);
        expectOnScreen(plate, "currency bar");
        const engine::Color4B wood = at(frame, pointOf(plate, 0.5f, 0.85f));
        EXPECT_GT(wood.r, wood.b + 40) << "the bar's wood";
        // Nothing of the window under the bar.
        EXPECT_LT(sceneBoxOf(plate).getMaxY(), engine::Director::getInstance()->getWinSize().height + 1);
        // An overlap of less than 4 units is tolerated: with the panel's top at 600, the plate's
        // lower edge must lie above 596.
        EXPECT_GT(sceneBoxOf(plate).getMinY(), sceneBoxOf(back).getMaxY() - 4) << "the bar stays above " << panel;
    }

    engine::FrameImage bare;
};

TEST_P(MetaShapesTest, TheTitlesChestOpensTheMenuOfTheScreens)
{
    engine::Node* chest = getNodeByPath(&title(), "meta_menu/meta");
    expectOnScreen(chest, "chest", 2.f);
    // Read from the title's picture taken in SetUp, before the tap covers the chest with the menu.
    const engine::Color4B ring = at(bare, pointOf(chest, 0.5f, 0.92f));
    EXPECT_GT(ring.r, ring.b + 80) << "golden ring";
    tapNode(&title(), "meta_menu/meta");
    step(kSettle);
    const engine::FrameImage frame = capture("menu");
    expectWindow(topWindow(),
                 {"window/menu/laboratory", "window/menu/heroes", "window/menu/itemshop", "window/menu/daily_reward",
                  "window/menu/roulete", "window/menu/slotmachine", "window/menu/close", "window/caption"},
                 "window/panel", {0.1f, 0.5f}, frame);
}

TEST_P(MetaShapesTest, TheLaboratoryAndItsConfirmation)
{
    // Replaces the 640 gold from SetUp.
    setGold(1000);
    auto* lab = openScreenAs<Laboratory>("laboratory");
    ASSERT_NE(lab, nullptr);
    const std::string card = "window/container/machinegun/conteiner/";
    const engine::FrameImage frame = capture("laboratory");
    expectWindow(lab, {"window/bg", "window/menu/close", "window/menu/mode_select", card + "bg", card + "main/menu/buy",
                       "window/container/tesla/conteiner/bg"},
                 "window/bg", {0.3455f, 0.5f}, frame);
    // The point is given as fractions of the button, so it falls on the same part of the art at
    // all four shapes.
    const engine::Color4B green = at(frame, pointOf(getNodeByPath(lab, card + "main/menu/buy"), 0.555f, 0.3f));
    EXPECT_GT(green.g, green.b + 60) << "the upgrade button";
    tapNode(lab, card + "main/menu/buy");
    step(kSettle);
    const engine::FrameImage confirm = capture("laboratory_confirm");
    expectOnScreen(getNodeByPath(lab, card + "menu_confirm/confirm"), "confirm");
    const engine::Color4B next = at(confirm, pointOf(getNodeByPath(lab, card + "main/bars/dmg/next"), 0.9f, 0.5f));
    EXPECT_GT(next.r, next.b + 80) << "the gold of the next level";
    // The other cards faded: their dark bars show the parchment through.
    const engine::Vec2 other = pointOf(getNodeByPath(lab, "window/container/cannon/conteiner/main/bars/dmg/frame"), 0.8f, 0.5f);
    EXPECT_LT(brightness(at(frame, other)), 110);
    EXPECT_GT(brightness(at(confirm, other)), brightness(at(frame, other)) + 40);
    // Confirming ends the question on the card; its description is opened next and the steps below
    // serve both taps.
    tapNode(lab, card + "menu_confirm/confirm");
    tapNode(lab, card + "menu_info/info");
    step(kSettle);
    capture("laboratory_info");
    expectOnScreen(getNodeByPath(lab, card + "info/panel"), "description");
}

TEST_P(MetaShapesTest, TheCardLaboratoryAndItsPopUp)
{
    // Set before opening, since it decides which laboratory the button leads to. The plain Layer
    // type is enough here because nodes are reached by path.
    Config::shared()["labversion"] = "2";
    engine::Layer* cards = openScreen("laboratory");
    ASSERT_NE(cards, nullptr);
    const engine::FrameImage frame = capture("laboratory2");
    expectWindow(cards, {"window/bg", "window/menu/close", "window/scroll/machinegun", "window/scroll/tesla"},
                 "window/bg", {0.3f, 0.1f}, frame);
    tapAt(centreOf(getNodeByPath(cards, "window/scroll/machinegun")));
    step(kSettle);
    const engine::FrameImage popup = capture("laboratory2_popup");
    // The pop-up is now the top window, so it is checked in place of the cards.
    expectWindow(topWindow(), {"window/panel", "window/menu/upgrade", "window/menu/close", "window/values/rte"},
                 "window/panel", {0.08f, 0.5f}, popup);
}

TEST_P(MetaShapesTest, TheItemShopAndAFlyingPurchase)
{
    engine::Layer* shop = openScreen("itemshop");
    ASSERT_NE(shop, nullptr);
    const engine::FrameImage frame = capture("itemshop");
    const std::string bomb = "window/list/bonus_bomb/conteiner/";
    expectWindow(shop, {"window/bg", "window/menu/close", bomb + "bg", bomb + "main/menu/buy", bomb + "main/icon"},
                 "window/bg", {0.3455f, 0.5f}, frame);
    // The 640 gold from SetUp is enough for the bomb.
    tapNode(shop, bomb + "main/menu/buy");
    // Twelve steps, and not kSettle, to catch the picture on its way. This capture is for looking
    // at; nothing is checked in it.
    step(12);
    capture("itemshop_fly");
}

TEST_P(MetaShapesTest, TheHeroRoomAndAHeroCard)
{
    engine::Layer* room = openScreen("heroes");
    ASSERT_NE(room, nullptr);
    const engine::FrameImage frame = capture("heroroom");
    expectWindow(room, {"window/bg", "window/menu/close", "window/heroes/hero1/bg", "window/heroes/hero3/bg",
                        "window/heroes/hero1/menu/train", "window/heroes/hero2/menu/purchaseforgold"},
                 "window/bg", {0.3455f, 0.5f}, frame);
    tapNode(room, "window/heroes/hero1/menu/train");
    step(kSettle);
    auto* card = dynamic_cast<MetaLayer*>(topWindow());
    // Training opens a window of its own above the room, so the top window must have changed.
    ASSERT_NE(card, room);
    // The skill is tapped first because its description panel is among the parts expected below.
    tapNode(card, "info/skills/menu/skill1");
    step(kSettle);
    const engine::FrameImage open = capture("herocard");
    expectWindow(card, {"info/bg", "info/preview/portrait", "info/menu/levelup", "info/skills/menu/skill0",
                        "info/skills/menu/skill4", "info/squad/menu/out", "info/close_menu/close", "info/skill_desc/panel"},
                 "info/bg", {0.5f, 0.86f}, open);
}

TEST_P(MetaShapesTest, TheDailyRewardTodayAndWhenTaken)
{
    engine::Layer* daily = openScreen("daily_reward");
    ASSERT_NE(daily, nullptr);
    const engine::FrameImage frame = capture("daily_reward");
    expectWindow(daily, {"bg/panel", "bg/menu/close", "bg/boxes/box1/closed", "bg/boxes/box7/closed", "bg/win/icon"},
                 "bg/panel", {0.06f, 0.5f}, frame);
    tapNode(daily, "bg/menu/close");
    step(kSettle);
    // The test clock stands still, so this second opening falls on the same day and finds the
    // reward taken. openScreen copes with either the title or the menu being on top after the
    // close.
    engine::Layer* taken = openScreen("daily_reward");
    ASSERT_NE(taken, nullptr);
    const engine::FrameImage again = capture("daily_reward_taken");
    expectOnScreen(getNodeByPath(taken, "bg/taken"), "taken");
    // Today's box stands open, in light wood.
    const engine::Color4B wood = at(again, pointOf(getNodeByPath(taken, "bg/boxes/box1/open"), 0.15f, 0.3f));
    EXPECT_GT(wood.r, wood.b + 60);
    EXPECT_GT(brightness(wood), 80);
}

TEST_P(MetaShapesTest, TheWheelAndItsPrize)
{
    auto* wheel = openScreenAs<RouleteLayer>("roulete");
    ASSERT_NE(wheel, nullptr);
    const engine::FrameImage frame = capture("roulete");
    expectWindow(wheel, {"window/bg", "window/menu/spin", "window/menu/close", "window/wheel/disc", "window/pointer"},
                 "window/bg", {0.8f, 0.15f}, frame);
    const engine::Color4B pointer = at(frame, pointOf(getNodeByPath(wheel, "window/pointer"), 0.5f, 0.5f));
    EXPECT_GT(pointer.r, pointer.g + 80) << "the red pointer";
    // Seeded right before the tap, so the draws that follow are the same in each run and the
    // pictures can be compared.
    engine::Random48::global().seed48(7);
    tapNode(wheel, "window/menu/spin");
    step(kSettle);
    capture("roulete_spinning");
    // 540 steps on top of kSettle must outlast the spin; the assertion after them catches a spin
    // made longer. The prize is checked only then, as it comes up in a window of its own above the
    // wheel.
    step(60 * 9);
    ASSERT_FALSE(wheel->isSpinning());
    const engine::FrameImage prize = capture("roulete_prize");
    expectWindow(topWindow(), {"window/panel", "window/menu/get", "window/award/icon"}, "window/panel", {0.1f, 0.3f},
                 prize);
}

TEST_P(MetaShapesTest, TheSlotMachineAfterASpin)
{
    auto* slots = openScreenAs<SlotMachineLayer>("slotmachine");
    ASSERT_NE(slots, nullptr);
    const engine::FrameImage frame = capture("slotmachine");
    expectWindow(slots, {"window/bg", "window/menu/spin", "window/menu/stake100", "window/menu/close",
                         "window/slotmachine/cabinet/body"},
                 "window/bg", {0.85f, 0.9f}, frame);
    const engine::Color4B cabinet = at(frame, pointOf(getNodeByPath(slots, "window/slotmachine/cabinet/body"), 0.094f, 0.167f));
    EXPECT_GT(cabinet.r, cabinet.g + 80) << "the red cabinet";
    // The same seed before each run makes the reels' picture repeatable, provided nothing else
    // draws random numbers in between.
    engine::Random48::global().seed48(7);
    // The stake is chosen before the spin, and SetUp's money has to cover it.
    tapNode(slots, "window/menu/stake50");
    tapNode(slots, "window/menu/spin");
    // 360 steps have to be enough for the reels to stop, or the assertion below fails.
    step(60 * 6);
    ASSERT_FALSE(slots->isSpinning());
    capture("slotmachine_spun");
}

TEST_P(MetaShapesTest, AGiftOfTheBattle)
{
    // The gift depends on this switch, so it is set before asking. No screen is opened here: the
    // gift puts its own window on top of the title.
    Config::shared()["useUsersGift"] = "yes";
    ASSERT_TRUE(UserGifts::showIfDue(0, 1));
    step(kSettle);
    const engine::FrameImage frame = capture("usersgift");
    expectWindow(topWindow(), {"window/panel", "window/menu/get", "window/gifts/1", "window/gifts/count"},
                 "window/panel", {0.1f, 0.3f}, frame);
}

TEST_P(MetaShapesTest, TheLaboratorysTutorials)
{
    // SetUp switched tutorials off to keep them out of the other pictures. They must be on again
    // before the laboratory opens, as its opening starts the introduction.
    useTutorials(true);
    auto* lab = openScreenAs<Laboratory>("laboratory");
    ASSERT_NE(lab, nullptr);
    // Extra steps beyond those of openScreen, to let the tutorial appear and come to rest before
    // the capture.
    step(60);
    Tutorial* intro = TutorialManager::shared().current();
    ASSERT_NE(intro, nullptr);
    const engine::FrameImage dimmed = capture("tutorial_lab_intro");
    expectOnScreen(getNodeByPath(intro, "bubble"), "bubble");
    expectOnScreen(getNodeByPath(intro, "menu/yes"), "yes");
    expectParchment(at(dimmed, pointOf(getNodeByPath(intro, "bubble"), 0.5f, 0.85f)), "bubble");
    tapNode(intro, "menu/yes");
    step(kSettle);
    // Asked from the manager again: the answer "yes" ends the introduction and the upgrade
    // tutorial takes its place, so `intro` must not be used from here on.
    Tutorial* upgrade = TutorialManager::shared().current();
    ASSERT_NE(upgrade, nullptr);
    const engine::FrameImage hand = capture("tutorial_lab_upgrade");
    expectOnScreen(getNodeByPath(upgrade, "hand"), "hand");
    expectOnScreen(getNodeByPath(upgrade, "bubble"), "bubble");
}

// Both proportions are paired with both art scales and both languages: 16:9 has 1x English and 2x
// Russian, 20:9 the reverse. 1366 x 768 is only nearly 16:9 (1.779 against 1.778), while 1200 /
// 540 is exactly 20:9.
const ScreenShape kShapes[] = {
    {"16x9_1x_en", 1366, 768, 1.f, DeviceLanguage::English},
    {"16x9_2x_ru", 2560, 1440, 2.f, DeviceLanguage::Russian},
    {"20x9_1x_ru", 1200, 540, 1.f, DeviceLanguage::Russian},
    {"20x9_2x_en", 2400, 1080, 2.f, DeviceLanguage::English},
};

// The shape's name ends the test's name, as in
// "Screens/MetaShapesTest.TheWheelAndItsPrize/20x9_2x_en". GoogleTest wants these names unique and
// made of letters, digits and underscores, so a new shape cannot be called "16:9".
INSTANTIATE_TEST_SUITE_P(Screens, MetaShapesTest, ::testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace td::test
