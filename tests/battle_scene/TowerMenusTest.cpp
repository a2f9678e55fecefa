// The tower menus played by injected touches: building with two taps (and a choice armed before the
// money is there), refusing what cannot be paid, upgrading, the laboratory's lock, selling for the
// refund and digging a place out; the prices on the buttons and the range circle.
#include <gtest/gtest.h>

#include "game/tower.h"
#include "game/unit/Unit.h"
#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/MenuCreateTower.h"
#include "scenes/gamegs/MenuDig.h"
#include "scenes/gamegs/MenuTower.h"
#include "scenes/gamegs/RangeCircle.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// Drives the build, tower and dig menus of level 0 with taps and reads the outcome from the board,
// from the gear money in the shared ScoreCounter and from the menus' own buttons. The usual path
// is tapMap on a place to open a menu, press on a button to arm a choice, and press on the
// confirmation to carry it out. SetUp leaves the money at 0, so a test first sets what it means to
// spend. TowerLockTest runs the same fixture over a table of level caps.
class TowerMenusTest : public BattleLaunch
{
protected:
    void SetUp() override
    {
        BattleLaunch::SetUp();
        ASSERT_TRUE(launchBattle(0));
        // Set after the launch, so that it replaces whatever money the battle started with.
        setMoney(0);
    }

    // The layer hands its menus out under another type. The cast has to succeed, since its result
    // is dereferenced at once; the same goes for the two accessors below.
    MenuCreateTower& build() const { return *dynamic_cast<MenuCreateTower*>(layer().getMenuCreateTower()); }
    MenuTower& towerMenu() const { return *dynamic_cast<MenuTower*>(layer().getMenuTower()); }
    MenuDig& dig() const { return *dynamic_cast<MenuDig*>(layer().getMenuDig()); }
    static int money() { return ScoreCounter::shared().getMoney(kMoneyGear); }
    static void setMoney(int amount) { ScoreCounter::shared().setMoney(kMoneyGear, amount, false); }
    static bool shown(const engine::Node* node) { return node && node->isVisible(); }
    // A button without a price label gives an empty text, so a comparison with a price fails
    // instead of crashing.
    static std::string cost(engine::Node* button)
    {
        auto* label = getNodeByPath<engine::Label>(button, "cost");
        return label ? label->getString() : "";
    }

    // Finds the place with the wanted state after passing over `skip` others. The counter goes
    // down only on places whose state matches, because && stops before it otherwise: placeOf(true,
    // 1) returns the second active place. The result is null when there are too few.
    TowerPlace* placeOf(bool active, int skip = 0) const
    {
        for (const IntrusivePtr<TowerPlace>& place : layer().getTowerPlaces())
            if (place->getActive() == active && skip-- == 0)
                return place.ptr();
        return nullptr;
    }
    // A null or hidden button is a failure, but ASSERT leaves only this helper: the calling test
    // goes on with the failure recorded. The step after the tap lets the menu settle before the
    // caller looks at it.
    void press(engine::Node* button)
    {
        ASSERT_TRUE(shown(button));
        tapAt(centreOf(button));
        step();
    }
    Unit* towerAt(const engine::Point& point) const { return board().getTowerInLocation(point); }
    // Two taps on a place's build menu: the tower's button, then the confirmation.
    Unit* buildOn(TowerPlace* place, const std::string& tower)
    {
        // Copied before the tower is built, because the place gives way to the tower and is back
        // only after a sale.
        const engine::Point where = place->getPosition();
        tapMap(where);
        // The money must be there beforehand: `true` asks for the button of a tower that can be
        // paid, and press fails if it is hidden.
        press(build().button(tower, true));
        press(build().getConfirm());
        return towerAt(where);
    }
};

TEST_F(TowerMenusTest, ATowerIsBuiltWithTwoTapsAndAChoiceTooDearWaitsForTheMoney)
{
    TowerPlace* place = placeOf(true);
    ASSERT_NE(place, nullptr);
    const engine::Point where = place->getPosition();
    setMoney(100);
    tapMap(where);
    EXPECT_FALSE(build().isClosed());
    // Each tower has two buttons, one for when it can be paid (true) and a greyed one (false), and
    // only one of them shows at a time.
    mlMenuItem* gun = build().button("machinegun", true);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(cost(gun), "60");
    EXPECT_TRUE(shown(gun));
    EXPECT_FALSE(shown(build().button("machinegun", false)));

    // The first tap arms: the confirmation over the button, the circle round the place.
    press(gun);
    EXPECT_EQ(build().getChosenTower(), "machinegun");
    EXPECT_TRUE(shown(build().getConfirm()));
    EXPECT_EQ(build().getConfirm()->getPosition(), gun->getPosition());
    ASSERT_FALSE(radiusTowerIsHidden());
    EXPECT_EQ(radiusCircle()->getPosition(), where);
    // Arming neither builds nor spends anything.
    EXPECT_EQ(towerAt(where), nullptr);
    EXPECT_EQ(money(), 100);

    press(build().getConfirm());
    ASSERT_NE(towerAt(where), nullptr);
    EXPECT_EQ(towerAt(where)->getName(), "machinegun");
    // 100 less the price of 60.
    EXPECT_EQ(money(), 40);
    EXPECT_TRUE(build().isClosed());
    EXPECT_FALSE(shown(&build()));
    EXPECT_TRUE(radiusTowerIsHidden());

    // 40 does not buy another: the greyed button arms only the greyed confirmation, which builds nothing.
    TowerPlace* second = placeOf(true);
    ASSERT_NE(second, nullptr);
    // The first place now holds a tower and is no longer found as active, so the same call to
    // placeOf gave a different one.
    const engine::Point there = second->getPosition();
    tapMap(there);
    EXPECT_FALSE(shown(build().button("machinegun", true)));
    press(build().button("machinegun", false));
    EXPECT_TRUE(shown(build().getConfirmUnavailable()));
    EXPECT_FALSE(shown(build().getConfirm()));
    // The refusal leaves the menu open and the choice armed, which the next part relies on.
    press(build().getConfirmUnavailable());
    EXPECT_EQ(towerAt(there), nullptr);
    EXPECT_EQ(money(), 40);
    EXPECT_FALSE(build().isClosed());

    // The money arrives: the armed choice becomes confirmable on the same spot, and one tap builds.
    setMoney(60);
    // There is no step after setMoney, so the menu has to react to the change of money itself and
    // not wait for a frame.
    EXPECT_FALSE(shown(build().getConfirmUnavailable()));
    ASSERT_TRUE(shown(build().getConfirm()));
    // The position is compared with the greyed button, since that is the one the choice was armed
    // on.
    EXPECT_EQ(build().getConfirm()->getPosition(), build().button("machinegun", false)->getPosition());
    press(build().getConfirm());
    ASSERT_NE(towerAt(there), nullptr);
    EXPECT_EQ(money(), 0);
}

TEST_F(TowerMenusTest, TowersTheLaboratoryHasNotUnlockedOrTheLevelExcludesAreLockedAndCloseTheMenu)
{
    // On the first level the cannon waits for the laboratory and the level forbids the tesla coil.
    setMoney(500);
    TowerPlace* place = placeOf(true);
    tapMap(place->getPosition());
    const std::string lock = "images/gamescene/menucreatetower/menu_lock2.png";
    for (const char* tower : {"cannon", "tesla"})
    {
        mlMenuItem* button = build().button(tower, true);
        // A tower without a button in this level's menu has nothing to tap, so it is passed over.
        if (!button)
            continue;
        SCOPED_TRACE(tower);
        EXPECT_EQ(button->getImageNormal(), lock);
        press(button);
        EXPECT_TRUE(build().isClosed());
        EXPECT_TRUE(build().getChosenTower().empty());
        EXPECT_EQ(towerAt(place->getPosition()), nullptr);
        // The press closed the menu. A tap away from the place and another on it open it again for
        // the next tower.
        tapMap(engine::Point(560, 80));
        tapMap(place->getPosition());
    }
    EXPECT_EQ(money(), 500);
}

TEST_F(TowerMenusTest, ATowerIsUpgradedForTheNextLevelsPriceAndSoldForItsRefund)
{
    UserData::shared().tower_upgradeLevel("machinegun", 5);
    setMoney(60);
    TowerPlace* place = placeOf(true);
    const engine::Point where = place->getPosition();
    Unit* tower = buildOn(place, "machinegun");
    ASSERT_NE(tower, nullptr);
    // The cap has to lie above the tower's level, or the menu offers the lock in place of the
    // upgrade, as TowerLockTest shows.
    tower->setMaxLevelForLevel(5);

    // Upgrading to level 2 costs 80: the greyed button and its greyed confirmation refuse at 0.
    tapMap(where + engine::Point(0, 10));
    // The tap 10 above the place's point falls on the tower that stands there, so the tower menu
    // opens and not the build menu.
    ASSERT_FALSE(towerMenu().isClosed());
    EXPECT_EQ(towerMenu().getUnit(), tower);
    EXPECT_EQ(cost(towerMenu().item("upgrade")), "80");
    EXPECT_EQ(cost(towerMenu().item("sell")), toStr(mlTowersInfo::shared().getSellCost("machinegun", 1)));
    EXPECT_FALSE(shown(towerMenu().item("upgrade")));
    press(towerMenu().item("upgrade_un"));
    // The greyed button still arms the upgrade; it is the greyed confirmation that refuses,
    // leaving level and money as they were.
    EXPECT_TRUE(towerMenu().isUpgradeArmed());
    press(towerMenu().item("confirm_un"));
    EXPECT_EQ(towerAt(where)->getLevel(), 1u);
    EXPECT_EQ(money(), 0);

    setMoney(100);
    tapMap(where + engine::Point(0, 10));
    press(towerMenu().item("upgrade"));
    EXPECT_TRUE(shown(towerMenu().item("confirm")));
    EXPECT_FALSE(shown(towerMenu().item("confirm_un")));
    // The circle shows the next level's reach while the upgrade is armed.
    EXPECT_FLOAT_EQ(radiusCircle()->getScaleX() * radiusCircle()->getContentSize().width / 2,
                    mlTowersInfo::shared().radiusInPixels("machinegun", 2));
    press(towerMenu().item("confirm"));
    // The tower is looked up again, because an upgrade hands back a Unit that need not be the one
    // held before.
    ASSERT_NE(towerAt(where), nullptr);
    EXPECT_EQ(towerAt(where)->getLevel(), 2u);
    // 100 less the upgrade's 80.
    EXPECT_EQ(money(), 20);
    EXPECT_TRUE(towerMenu().isClosed());

    // Selling: the first tap arms, the confirmation on the sell button sells for the refund, and
    // the place is there again.
    const int refund = static_cast<int>(mlTowersInfo::shared().getSellCost("machinegun", 2));
    // With a refund of 0 the money check after the sale would pass even if nothing were paid back.
    ASSERT_GT(refund, 0);
    tapMap(where + engine::Point(0, 10));
    press(towerMenu().item("sell"));
    EXPECT_TRUE(towerMenu().isSellArmed());
    // Upgrade and sale share one confirmation item, which moves onto whichever button armed it.
    EXPECT_EQ(towerMenu().item("confirm")->getPosition(), towerMenu().item("sell")->getPosition());
    EXPECT_NE(towerAt(where), nullptr);
    press(towerMenu().item("confirm"));
    EXPECT_EQ(towerAt(where), nullptr);
    EXPECT_EQ(money(), 20 + refund);
    // Searched by location, because the place found before building need not be the object that
    // stands there after the sale.
    TowerPlace* again = dynamic_cast<TowerPlace*>(layer().getTowerPlaceInLocation(where));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getActive());
}

// One row of the table: the state the tower is brought to, and which buttons must then be visible.
struct LockCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Handed to setMaxLevelForLevel: the highest level the tower may reach for now.
    int labLevel;
    // The level the tower is raised to before its menu is opened.
    int towerLevel;
    bool lock;
    bool upgrade;
};

// TowerMenusTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TowerLockTest : public TowerMenusTest, public testing::WithParamInterface<LockCase>
{
};

TEST_P(TowerLockTest, TheLockShowsAtTheLaboratoryCapAndNothingAtTheTopLevel)
{
    const LockCase& c = GetParam();
    setMoney(5000);
    TowerPlace* place = placeOf(true);
    const engine::Point where = place->getPosition();
    Unit* tower = buildOn(place, "machinegun");
    ASSERT_NE(tower, nullptr);
    // The cap is first raised to 5, so that the loop can reach any level in the table, and lowered
    // to the case's own value afterwards.
    tower->setMaxLevelForLevel(5);
    // Level 1 is where a new tower starts, so a towerLevel of 2 takes one upgrade and 5 takes
    // four. The returned unit replaces the old pointer each time.
    for (int level = 1; level < c.towerLevel; ++level)
        tower = board().upgradeTower(tower, true, false);
    ASSERT_EQ(tower->getLevel(), static_cast<unsigned>(c.towerLevel));
    tower->setMaxLevelForLevel(static_cast<unsigned>(c.labLevel));
    tapMap(where + engine::Point(0, 10));
    ASSERT_FALSE(towerMenu().isClosed());
    EXPECT_EQ(shown(towerMenu().item("lock")), c.lock);
    EXPECT_EQ(shown(towerMenu().item("upgrade")), c.upgrade);
    // Neither the cap nor the top level may look like a lack of money, so the greyed upgrade stays
    // hidden in all three cases.
    EXPECT_FALSE(shown(towerMenu().item("upgrade_un")));
    EXPECT_TRUE(shown(towerMenu().item("sell")));
    if (c.lock)
    {
        press(towerMenu().item("lock"));
        EXPECT_TRUE(towerMenu().isClosed());
    }
}

// Level 2 under a cap of 3 can be upgraded. Level 2 under a cap of 2 shows the lock. At level 5
// there is no next level, so neither shows.
INSTANTIATE_TEST_SUITE_P(Caps, TowerLockTest,
                         testing::Values(LockCase{"belowTheCap", 3, 2, false, true},
                                         LockCase{"atTheCap", 2, 2, true, false},
                                         LockCase{"atTheTop", 5, 5, false, false}),
                         [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(TowerMenusTest, APlaceIsDugOutForTheDigCostAndThenTakesATower)
{
    TowerPlace* place = placeOf(false);
    ASSERT_NE(place, nullptr);
    const engine::Point where = place->getPosition();
    const int digCost = mlTowersInfo::shared().getCostFotDig();
    // One short of the price, the closest amount that must still be refused.
    setMoney(digCost - 1);
    tapMap(where);
    ASSERT_FALSE(dig().isClosed());
    EXPECT_EQ(cost(dig().item("dig")), toStr(digCost));
    EXPECT_FALSE(shown(dig().item("dig")));
    press(dig().item("dig_un"));
    press(dig().item("confirm_un"));
    EXPECT_FALSE(place->getActive());
    EXPECT_EQ(money(), digCost - 1);

    // Enough for the dig and for one machinegun at 60, which is built at the end to show that the
    // place is usable.
    setMoney(digCost + 60);
    tapMap(where);
    tapMap(where);
    ASSERT_FALSE(dig().isClosed());
    press(dig().item("dig"));
    press(dig().item("confirm"));
    EXPECT_TRUE(place->getActive());
    EXPECT_EQ(money(), 60);
    EXPECT_TRUE(dig().isClosed());
    // The selection is dropped together with the menu, so the place does not stay selected after
    // the dig.
    EXPECT_EQ(layer().getSelectedTowerPlace(), nullptr);
    EXPECT_NE(buildOn(place, "machinegun"), nullptr);
}

TEST_F(TowerMenusTest, WithInstantBuildingOneTapBuildsUpgradesAndSells)
{
    // Set before the first tap. From here on a press on a button acts at once, so no confirmation
    // is pressed in this test and buildOn, which presses one, is not used.
    Config::shared()["instanttowerbuild"] = "yes";
    UserData::shared().tower_upgradeLevel("machinegun", 5);
    setMoney(200);
    TowerPlace* place = placeOf(true);
    const engine::Point where = place->getPosition();
    tapMap(where);
    press(build().button("machinegun", true));
    Unit* tower = towerAt(where);
    ASSERT_NE(tower, nullptr);
    // 200 less 60 for the tower; the upgrade further down takes another 80 and leaves 60.
    EXPECT_EQ(money(), 140);
    tower->setMaxLevelForLevel(5);
    tapMap(where + engine::Point(0, 10));
    press(towerMenu().item("upgrade"));
    ASSERT_NE(towerAt(where), nullptr);
    EXPECT_EQ(towerAt(where)->getLevel(), 2u);
    EXPECT_EQ(money(), 60);
    tapMap(where + engine::Point(0, 10));
    press(towerMenu().item("sell"));
    EXPECT_EQ(towerAt(where), nullptr);
    EXPECT_EQ(money(), 60 + static_cast<int>(mlTowersInfo::shared().getSellCost("machinegun", 2)));
}

TEST_F(TowerMenusTest, AMenuNearTheBottomIsRaisedAndOnTheRightHalfItsDescriptionOpensToTheLeft)
{
    setMoney(500);
    TowerPlace* place = placeOf(true);
    tapMap(place->getPosition());
    // Arms a tower, so that the description and the preview have something to show.
    press(build().button("machinegun", true));
    engine::Node* desc = build().getChildByName("desc");
    ASSERT_NE(desc, nullptr);

    // The place's screen point moved below the bottom edge: the first button in name order (the
    // cannon's) ends 10 above the edge, and the preview stays over the place.
    const engine::Vec2 bottom(300, -60);
    // The points are chosen on the screen but setClickPoint takes map coordinates, hence mapOf.
    // The update with 0 seconds places the menu anew without letting time pass.
    build().setClickPoint(mapOf(bottom));
    build().update(0);
    // The box is in the menu's own coordinates, so the menu's height is added to get the button's
    // height on the screen.
    const engine::Rect box = build().button("cannon", true)->getBoundingBox();
    EXPECT_NEAR(box.getMinY() + build().getPositionY(), MenuCreateTower::kEdgeMargin, 0.5f);
    engine::Node* preview = build().getChildByName("preview");
    ASSERT_NE(preview, nullptr);
    // Raising the menu must lower the preview inside it by the same amount: the two heights still
    // add up to -60.
    EXPECT_NEAR(build().getPositionY() + preview->getPositionY(), bottom.y, 0.5f);
    EXPECT_GT(desc->getPositionX(), 0);

    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Far enough from the bottom that only the side matters here: 200 from the right edge.
    build().setClickPoint(mapOf(engine::Vec2(width - 200, 320)));
    build().update(0);
    EXPECT_LT(desc->getPositionX(), 0);
    // An anchor of 1 puts the description's right edge at its position, so that it extends to the
    // left, away from the screen's edge.
    EXPECT_FLOAT_EQ(desc->getAnchorPoint().x, 1);
}

}  // namespace
}  // namespace td::test
