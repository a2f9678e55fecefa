// The laboratory driven by taps through the title: raising a tower (its marks, bars, price and the
// record), the refusals, the purchase of a tower, the choice for battle, the card laboratory and its
// pop-up.
#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "platform/DesktopPlatform.h"
#include "scenes/lab/Laboratory.h"
#include "scenes/lab/Laboratory2.h"
#include "scenes/lab/LaboratoryTowerItem.h"
#include "scenes/lab/TowerDescriptionLayer.h"
#include "scenes/lab/TowerUpgrade.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

class LaboratoryTest : public MetaLaunch
{
protected:
    // The platform must be installed before the launch, so that calls made while the game starts
    // are recorded too. `services` is taken before the move, since the unique_ptr is empty
    // afterwards; it is a borrowed pointer, good only while that platform stays installed.
    void SetUp() override
    {
        MetaLaunch::SetUp();
        auto platform = std::make_unique<platform::DesktopPlatform>();
        services = platform.get();
        platform::PlatformServices::install(std::move(platform));
        ASSERT_TRUE(launchMeta());
    }
    // Undoes SetUp in reverse: the platform goes first, then the base fixture. `services` must not
    // be used after this.
    void TearDown() override
    {
        platform::PlatformServices::install(nullptr);
        MetaLaunch::TearDown();
    }

    Laboratory* openLab()
    {
        lab = openScreenAs<Laboratory>("laboratory");
        return lab;
    }
    // Looks inside one tower's card; `path` starts below the card's "conteiner" node. Needs `lab`,
    // so openLab comes first.
    engine::Node* part(const std::string& tower, const std::string& path)
    {
        return getNodeByPath(lab, "window/container/" + tower + "/conteiner/" + path);
    }
    // A node is seen only if it and all its ancestors are visible, so the walk goes up to the
    // root. That matters here because whole menus are switched by their parent. A missing node
    // skips the loop and gives false, so a false answer does not tell a hidden node from an absent
    // one.
    bool shown(const std::string& tower, const std::string& path)
    {
        for (engine::Node* node = part(tower, path); node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return part(tower, path) != nullptr;
    }
    // A missing label yields a text naming its path, so a failed comparison tells which node was
    // not found instead of crashing.
    std::string text(const std::string& tower, const std::string& path)
    {
        auto* label = dynamic_cast<Text*>(part(tower, path));
        return label ? label->getString() : "<no label " + path + ">";
    }
    // The marks of the levels reached (green gems).
    int marksOn(const std::string& tower)
    {
        int on = 0;
        // A mark is lit when its sprite's texture rectangle starts where that of the green picture
        // does. Only origins are compared; sizes play no part. A mark that is missing or is no
        // sprite adds nothing.
        const engine::Rect green = ImageManager::shared().spriteFrame("meta::mark_on.png")->getRect();
        for (int mark = 1; mark <= 5; ++mark)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(part(tower, "main/indicator/mark" + std::to_string(mark))))
                on += sprite->getTextureRect().origin == green.origin;
        return on;
    }
    // A bar's length is its horizontal scale, so values are compared with each other and not with
    // pixels. The piece is "fill" for the present level or "next" for the preview; -1 means there
    // is no such piece.
    float bar(const std::string& tower, const std::string& name, const char* piece = "fill")
    {
        engine::Node* node = part(tower, "main/bars/" + name + "/" + piece);
        return node ? node->getScaleX() : -1.f;
    }
    // The assertion leaves only this helper: the calling test runs on after a missing node. The
    // steps afterwards let animations end, so callers can check the result directly.
    void tap(const std::string& tower, const std::string& path)
    {
        engine::Node* node = part(tower, path);
        ASSERT_NE(node, nullptr) << path;
        tapAt(centreOf(node));
        step(kSettle);
    }
    // Searches all calls recorded since SetUp for a part of the text. Two separate questions may
    // be answered by two different calls.
    bool logged(const std::string& line) const
    {
        for (const std::string& call : services->calls())
            if (call.find(line) != std::string::npos)
                return true;
        return false;
    }

    platform::DesktopPlatform* services = nullptr;
    Laboratory* lab = nullptr;
};

TEST_F(LaboratoryTest, RaisingATowerShowsTheNextLevelFirstThenPaysAndKeepsItInTheRecord)
{
    setGold(1000);
    ASSERT_NE(openLab(), nullptr);
    ASSERT_EQ(TowerUpgrade::level("machinegun"), 1);
    EXPECT_EQ(marksOn("machinegun"), 1);
    // Kept as the yardstick: the preview must exceed it before the payment, and the fill itself
    // after it.
    const float damage = bar("machinegun", "dmg");
    EXPECT_FALSE(part("machinegun", "main/bars/dmg/next")->isVisible());
    EXPECT_EQ(text("machinegun", "main/menu/buy/normal/cost"), "150");

    tap("machinegun", "main/menu/buy");
    EXPECT_TRUE(lab->isConfirmShown("machinegun"));
    EXPECT_TRUE(shown("machinegun", "menu_confirm/confirm"));
    EXPECT_FALSE(shown("machinegun", "main/menu/buy"));
    EXPECT_TRUE(part("machinegun", "main/bars/dmg/next")->isVisible());
    EXPECT_GT(bar("machinegun", "dmg", "next"), damage);
    EXPECT_NE(text("machinegun", "main/bars/dmg/value").find('+'), std::string::npos);
    EXPECT_EQ(getNodeByPath(lab, "window/container/cannon")->getDisplayedOpacity(), Laboratory::kDimmedOpacity);
    // The first tap only asks; gold must stay whole until the confirmation.
    EXPECT_EQ(gold(), 1000);

    tap("machinegun", "menu_confirm/confirm");
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    // The second level costs the 150 shown before: 1000 - 150 = 850. The button then turns to the
    // price of the third level, 300.
    EXPECT_EQ(gold(), 850);
    EXPECT_EQ(marksOn("machinegun"), 2);
    EXPECT_GT(bar("machinegun", "dmg"), damage);
    EXPECT_EQ(text("machinegun", "main/menu/buy/normal/cost"), "300");
    EXPECT_TRUE(shown("machinegun", "main/menu/buy"));
    EXPECT_EQ(getNodeByPath(lab, "window/container/cannon")->getDisplayedOpacity(), 255);
    // On disk at once.
    EXPECT_EQ(savedValue("tower_upgrade_levelmachinegun"), "2");
    EXPECT_EQ(savedValue("scores_1"), "850");
    EXPECT_TRUE(logged("logEvent LaboratoryUpgrade"));
    EXPECT_TRUE(logged("level=2"));
    EXPECT_TRUE(logged("logEvent SpentGold"));
}

TEST_F(LaboratoryTest, AFastDoubleTapOnConfirmRaisesOneLevelAndPaysOnce)
{
    setGold(1000);
    ASSERT_NE(openLab(), nullptr);
    tap("machinegun", "main/menu/buy");
    // Taken while the confirm button is showing, so both taps land on the same point whatever
    // stands there by then.
    const engine::Vec2 confirm = centreOf(part("machinegun", "menu_confirm/confirm"));
    tapAt(confirm);
    // A single step instead of kSettle: the second tap arrives before the card has come to rest.
    step();
    tapAt(confirm);
    step(kSettle);
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    // Two raises would have cost 150 + 300 and left 550.
    EXPECT_EQ(gold(), 850);
    // The second tap met the upgrade button that stands there again: the next level waits for its own
    // confirmation.
    EXPECT_TRUE(lab->isConfirmShown("machinegun"));
}

TEST_F(LaboratoryTest, TooLittleGoldChangesNothingAndSaysWhy)
{
    // One short of the 150 asked, the closest case that must be refused.
    setGold(149);
    ASSERT_NE(openLab(), nullptr);
    tap("machinegun", "main/menu/buy");
    tap("machinegun", "menu_confirm/confirm");
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 1);
    EXPECT_EQ(gold(), 149);
    EXPECT_EQ(lab->said(), "Not enough gold");
    EXPECT_TRUE(shown("machinegun", "menu_info/info_no_money"));
    EXPECT_EQ(savedValue("scores_1"), "149");
    // Compared with "2" rather than "1", because the record need not hold an entry for a level
    // that was never raised.
    EXPECT_NE(savedValue("tower_upgrade_levelmachinegun"), "2");
}

TEST_F(LaboratoryTest, ATowerAtTheTopLevelOffersNoUpgradeAndARequestKeepsLevelAndGold)
{
    // Written before the laboratory opens, so the cards are built from level 5.
    UserData::shared().tower_upgradeLevel("machinegun", 5);
    setGold(5000);
    ASSERT_NE(openLab(), nullptr);
    EXPECT_EQ(marksOn("machinegun"), 5);
    EXPECT_FALSE(shown("machinegun", "main/menu/buy"));
    EXPECT_TRUE(shown("machinegun", "main/maxlevel"));
    // The upgrade button is hidden at this level, so the laboratory is asked directly, first for
    // the confirmation and then for the upgrade itself.
    lab->showConfirmMenu("machinegun", true);
    EXPECT_FALSE(lab->isConfirmShown("machinegun"));
    // The catalogue prices a sixth level at 999; nothing is bought.
    EXPECT_FALSE(lab->upgradeTower("machinegun"));
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 5);
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(lab->said(), "This tower is at its top level");
}

TEST_F(LaboratoryTest, ALockedTowerShowsWhyAndCannotBeRaisedOrBought)
{
    // More than enough for the prices, so a refusal can come only from the lock.
    setGold(5000);
    ASSERT_NE(openLab(), nullptr);
    ASSERT_EQ(TowerUpgrade::level("cannon"), 0);
    EXPECT_TRUE(shown("cannon", "main/icon_locked"));
    EXPECT_TRUE(shown("cannon", "main/locked_text"));
    EXPECT_FALSE(shown("cannon", "main/menu/buy"));
    EXPECT_FALSE(shown("tesla", "menu_purchase/purchase"));
    // Locked cards show no button to tap; calling the handlers checks that they refuse on their
    // own and do not rely on the hidden buttons.
    lab->cb_upgrade("cannon");
    EXPECT_EQ(lab->said(), "This tower is locked: pass more levels first");
    lab->cb_purchase("tesla");
    EXPECT_EQ(TowerUpgrade::level("cannon"), 0);
    EXPECT_FALSE(TowerUpgrade::isBought("tesla"));
    EXPECT_EQ(gold(), 5000);
}

TEST_F(LaboratoryTest, ATowerWithAGoldPriceIsBoughtBeforeItIsRaised)
{
    // Two levels passed: the tesla coil is available, and still to be bought for 150.
    UserData::shared().level_setCountPassed(2);
    // Availability does not follow the passed count by itself in this test: it is worked out again
    // here, before the screen opens. It brings the tesla from locked, level 0, to level 1.
    mlTowersInfo::shared().checkAvailabledTowers();
    setGold(149);
    ASSERT_NE(openLab(), nullptr);
    ASSERT_EQ(TowerUpgrade::level("tesla"), 1);
    EXPECT_TRUE(shown("tesla", "menu_purchase/purchase"));
    // Until the tower is bought, the purchase button takes the place of the upgrade button.
    EXPECT_FALSE(shown("tesla", "main/menu/buy"));
    tap("tesla", "menu_purchase/purchase");
    EXPECT_FALSE(TowerUpgrade::isBought("tesla"));
    EXPECT_EQ(lab->said(), "Not enough gold");
    EXPECT_EQ(gold(), 149);

    // Changed while the screen is open: the purchase must use the gold of the moment, not the
    // amount at opening. 150 - 150 leaves 0.
    setGold(150);
    tap("tesla", "menu_purchase/purchase");
    EXPECT_TRUE(TowerUpgrade::isBought("tesla"));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(savedValue("tower_purchased_tesla"), "yes");
    EXPECT_FALSE(shown("tesla", "menu_purchase/purchase"));
    EXPECT_TRUE(shown("tesla", "main/menu/buy"));
    // A second tap there meets the upgrade button: it asks for confirmation, and buys nothing more.
    tap("tesla", "menu_purchase/purchase");
    EXPECT_TRUE(lab->isConfirmShown("tesla"));
    EXPECT_EQ(gold(), 0);
}

TEST_F(LaboratoryTest, TheSelectModeChoosesTheTowersTakenIntoBattle)
{
    ASSERT_NE(openLab(), nullptr);
    // Finds and reads the label anew at each call, so it follows the changes below. The label must
    // exist, as the cast is not tested.
    auto count = [this] { return dynamic_cast<Text*>(getNodeByPath(lab, "window/menu_select/playable_count_text"))->getString(); };
    EXPECT_EQ(count(), "3/3");
    tapNode(lab, "window/menu/mode_select");
    step(kSettle);
    EXPECT_EQ(lab->getMode(), "select");
    EXPECT_TRUE(shown("machinegun", "menu_playable/turn_off"));
    EXPECT_FALSE(shown("machinegun", "main/menu/buy"));
    // A locked tower offers no switch, which is why the cannon is driven through its handler
    // further down.
    EXPECT_FALSE(shown("cannon", "menu_playable"));

    tap("machinegun", "menu_playable/turn_off");
    EXPECT_FALSE(mlTowersInfo::shared().get_playable("machinegun", false));
    EXPECT_EQ(count(), "2/3");
    EXPECT_EQ(savedValue("tower_playable_machinegun"), "no");
    tap("machinegun", "menu_playable/turn_on");
    EXPECT_EQ(count(), "3/3");

    // A locked tower is not taken: leaving it out is allowed, taking it again is refused.
    lab->cb_playable("cannon", false);
    lab->cb_playable("cannon", true);
    // The locked cannon was part of the 3/3: leaving it out gives 2/3, and the refused return
    // keeps it there.
    EXPECT_FALSE(mlTowersInfo::shared().get_playable("cannon", false));
    EXPECT_EQ(lab->said(), "This tower is locked: pass more levels first");
    EXPECT_EQ(count(), "2/3");
}

TEST_F(LaboratoryTest, TheCardLaboratoryRaisesATowerThroughItsPopUp)
{
    // Has to be set before opening: the same "laboratory" button then leads to Laboratory2 instead
    // of Laboratory.
    Config::shared()["labversion"] = "2";
    setGold(400);
    auto* cards = openScreenAs<Laboratory2>("laboratory");
    ASSERT_NE(cards, nullptr);
    LaboratoryTowerItem* card = cards->getCard("machinegun");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(getNodeByPath(card, "normal/iconupgrade")->isVisible());
    EXPECT_TRUE(getNodeByPath(cards->getCard("cannon"), "normal/iconbuy")->isVisible());
    tapAt(centreOf(card));
    step(kSettle);
    auto* popup = dynamic_cast<TowerDescriptionLayer*>(topWindow());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(dynamic_cast<Text*>(getNodeByPath(popup, "window/menu/upgrade/normal/cost"))->getString(), "150");
    tapNode(popup, "window/menu/upgrade");
    step(kSettle);
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    // 400 - 150 = 250. A paid upgrade also closes the pop-up, so the cards are the top window
    // again.
    EXPECT_EQ(gold(), 250);
    EXPECT_EQ(topWindow(), cards);
    EXPECT_EQ(dynamic_cast<Text*>(getNodeByPath(card, "normal/level"))->getString(), "2");
    // 250 gold do not pay the third level (300): the card stops offering it, the pop-up says why.
    EXPECT_FALSE(getNodeByPath(card, "normal/iconupgrade")->isVisible());
    tapAt(centreOf(card));
    step(kSettle);
    // Fetched again, since the first pop-up closed with its upgrade and the old pointer must not
    // be used.
    popup = dynamic_cast<TowerDescriptionLayer*>(topWindow());
    ASSERT_NE(popup, nullptr);
    tapNode(popup, "window/menu/upgrade");
    step(kSettle);
    // Unlike a success, a refusal leaves the pop-up open, where its message can be read.
    EXPECT_EQ(topWindow(), popup);
    EXPECT_EQ(popup->said(), "Not enough gold");
    EXPECT_EQ(TowerUpgrade::level("machinegun"), 2);
    EXPECT_EQ(gold(), 250);
}

}  // namespace
}  // namespace td::test
