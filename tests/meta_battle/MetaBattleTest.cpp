// What the meta-game screens change in the next battle, each bought by taps through the title and then
// seen in a level played from the title: the laboratory's level of a tower caps its upgrades, the hero
// room's level and skill make the hero, the shop's bonus items fill the battle's box, and a user gift
// comes at its wave.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "game/unit/HeroExp.h"
#include "game/unit/Unit.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/WaveIcon.h"
#include "scenes/itemshop/ItemShop.h"
#include "scenes/lab/Laboratory.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/rewards/UserGifts.h"
#include "scenes/selecthero/HeroCard.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/meta_battle/MetaBattle.h"

namespace td::test
{
namespace
{

// Screens and level run in one launch, so what a test buys reaches the battle through the shared
// record and singletons.
class MetaToBattle : public MetaBattle
{
protected:
    void SetUp() override
    {
        MetaBattle::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a game
        // that did not launch.
        ASSERT_TRUE(launchMeta());
    }

    // The first active place in the board's order, or null when none is active.
    TowerPlace* activePlace() const
    {
        for (const IntrusivePtr<TowerPlace>& place : layer().getTowerPlaces())
            if (place->getActive())
                return place.ptr();
        return nullptr;
    }
    // Reads the label the player sees, not the record. The fallback text can equal no number, so a
    // missing label fails the comparison instead of crashing.
    std::string boxCount(int item)
    {
        auto* text = getNodeByPath<Text>(&interface(), "boxmenu/item" + std::to_string(item) + "/count");
        return text ? text->getString() : "<no count>";
    }
    // Keeps a margin of 40 on three sides and 160 at the high end of y: with a visible height of
    // 768, y must lie between 40 and 608.
    bool onScreen(const engine::Point& mapPoint) const
    {
        const engine::Vec2 at = screenOf(mapPoint);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        return at.x > 40 && at.y > 40 && at.x < visible.width - 40 && at.y < visible.height - 160;
    }
    // Taps the visible icon that calls the next wave, once one shows.
    void callNextWave()
    {
        // Waits up to 60 * 60 = 3600 steps. The emptiness test must come first, since front() on
        // an empty list is undefined. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(stepUntil([this] {
            return !interface().getWaveIcons().empty() && interface().getWaveIcons().front()->isVisible();
        }, 60 * 60));
        tapAt(centreOf(interface().getWaveIcons().front()->getIcon()));
        step();
    }
};

struct LabCase
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    bool raised;
    // The highest level the tower may reach in the battle: 1 with nothing bought, 2 after one
    // purchase.
    unsigned cap;
};

class LaboratoryToBattleTest : public MetaToBattle, public testing::WithParamInterface<LabCase>
{
};

// Upgrades a tower until the board refuses and compares where it stopped with the laboratory's
// level. In RaisedOnce the laboratory stands at 2, so the tower must end at 2, still below its own
// top.
TEST_P(LaboratoryToBattleTest, TheLaboratoryLevelIsHowFarTheTowerRisesInTheNextBattle)
{
    setGold(1000);
    if (GetParam().raised)
    {
        auto* lab = openScreenAs<Laboratory>("laboratory");
        ASSERT_NE(lab, nullptr);
        // Buying takes two taps, the buy button and then its confirmation. The level is asserted
        // at once, so a failed purchase is not mistaken for a wrong cap in the battle.
        tap(lab, "window/container/machinegun/conteiner/main/menu/buy");
        tap(lab, "window/container/machinegun/conteiner/menu_confirm/confirm");
        ASSERT_EQ(TowerUpgrade::level("machinegun"), 2);
    }
    ASSERT_TRUE(backToTitle());
    ASSERT_TRUE(playLevel(0));

    // Plenty of gear keeps the price from being what ends the upgrades below.
    ScoreCounter::shared().setMoney(kMoneyGear, 5000, false);
    Unit* tower = board().createTower("machinegun", activePlace(), true);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getMaxLevelForLevel(), GetParam().cap);
    Unit* top = tower;
    // Each result becomes the tower to upgrade next. Null is the refusal: it ends the loop and
    // leaves `top` at the last tower that was built.
    while (Unit* upgraded = board().upgradeTower(top, false, true))
        top = upgraded;
    EXPECT_EQ(top->getLevel(), GetParam().cap);
    EXPECT_LT(top->getLevel(), top->getMaxLevel()) << "the laboratory, not the tower's own top, stopped it";
}

INSTANTIATE_TEST_SUITE_P(Levels, LaboratoryToBattleTest,
                         testing::Values(LabCase{"AsBought", false, 1}, LabCase{"RaisedOnce", true, 2}),
                         [](const testing::TestParamInfo<LabCase>& info) { return std::string(info.param.name); });

// The first level whose map has a place for the heroes.
constexpr int kHeroLevel = 3;

struct HeroCase
{
    const char* name;
    bool trained;
    unsigned level;
    // The hero's health over its unit file's, by the health skill.
    float healthRate;
};

class HeroRoomToBattleTest : public MetaToBattle, public testing::WithParamInterface<HeroCase>
{
};

TEST_P(HeroRoomToBattleTest, TheLevelAndSkillBoughtInTheRoomMakeTheHeroOfTheNextBattle)
{
    setGold(1000);
    if (GetParam().trained)
    {
        auto* room = openScreenAs<HeroRoom2>("heroes");
        ASSERT_NE(room, nullptr);
        // The train button in the list only opens the hero's card; the level is bought on the
        // card, which is then the top window.
        tap(room, "window/heroes/hero1/menu/train");
        auto* card = topWindowAs<HeroCard>();
        ASSERT_NE(card, nullptr);
        tap(card, "info/menu/levelup");
        // The health skill: chosen, then raised.
        tap(card, "info/skills/menu/skill2");
        tap(card, "info/skills/menu/skill2");
        std::vector<unsigned> skills;
        HeroExp::shared().skills("hero1", skills);
        // Skills are indexed from 0, so button skill2 is entry 2. at() throws on a list that is
        // too short instead of reading past its end.
        ASSERT_EQ(skills.at(2), 1u);
    }
    ASSERT_TRUE(backToTitle());
    ASSERT_TRUE(playLevel(kHeroLevel));

    ASSERT_FALSE(board().getHeroes().empty());
    Unit* hero = board().getHeroes().front().ptr();
    EXPECT_EQ(hero->getName(), "hero1");
    EXPECT_EQ(hero->getLevel(), GetParam().level);
    // The untrained hero has 320 health; the trained one must have 320 * 1.15 = 368. The
    // comparison allows for float rounding.
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 320.f * GetParam().healthRate);
}

INSTANTIATE_TEST_SUITE_P(Heroes, HeroRoomToBattleTest,
                         testing::Values(HeroCase{"Untrained", false, 1, 1.f}, HeroCase{"Trained", true, 2, 1.15f}),
                         [](const testing::TestParamInfo<HeroCase>& info) { return std::string(info.param.name); });

TEST_F(MetaToBattle, BonusItemsBoughtInTheShopAreInTheBattlesBoxAndOneIsUsedOnTheRoad)
{
    // The items every player starts with, given ahead of the first battle.
    UserData::shared().checkDefaultBonusesItems();
    // Read after the starting items are in, because the later checks count from it: before + 2
    // once bought, before + 1 once one is used.
    const int before = UserData::shared().bonusitem_count(1);
    setGold(1000);
    auto* shop = openScreenAs<ItemShop>("itemshop");
    ASSERT_NE(shop, nullptr);
    // Each tap buys one item here, with no confirmation as in the laboratory.
    tap(shop, "window/list/bonus_bomb/conteiner/main/menu/buy");
    tap(shop, "window/list/bonus_bomb/conteiner/main/menu/buy");
    ASSERT_EQ(UserData::shared().bonusitem_count(1), before + 2);
    ASSERT_TRUE(backToTitle());
    ASSERT_TRUE(playLevel(0));

    BoxMenu* box = interface().getBoxMenu();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(boxCount(1), std::to_string(before + 2));
    tapNode(&interface(), "boxmenu/open");
    step();
    tapNode(&interface(), "boxmenu/item1");
    step();
    // The choice has to be in place before the map is tapped, as that tap is what drops the chosen
    // item.
    ASSERT_EQ(box->getSelectedItem(), 1);
    // Dropped on the first enemy once it walks the road.
    callNextWave();
    Unit* creep = nullptr;
    // Waits up to 1800 steps for a creep past the early part of its route and well inside the
    // screen, so that its position can be tapped. The loop does not stop at a match: if several
    // qualify in one step, the last in the list is used.
    ASSERT_TRUE(stepUntil([this, &creep] {
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            if (unit->getType() == UnitType::creep && unit->getMover().getRouteCurrentSegment() > 1 &&
                onScreen(unit->getPosition()))
                creep = unit.ptr();
        return creep != nullptr;
    }, 60 * 30));
    const float health = creep->getCurrentHealth();
    // Items are numbered from 1 but their names are listed from 0, so item 1 is at index 0.
    const std::string item = box->getItemNames().at(0);
    // A dropped item is itself a unit on the board, so it can be counted by name. Each comparison
    // adds 0 or 1.
    auto dropped = [this, &item] {
        size_t count = 0;
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            count += unit->getName() == item;
        return count;
    };
    // None may be there beforehand, or the single one found after the tap would prove nothing.
    ASSERT_EQ(dropped(), 0u);
    tapMap(creep->getPosition());
    EXPECT_EQ(dropped(), 1u);
    // One of the items is spent: before + 2 - 1 = before + 1. The record, the box's label and the
    // saved value must all agree.
    EXPECT_EQ(UserData::shared().bonusitem_count(1), before + 1);
    EXPECT_EQ(boxCount(1), std::to_string(before + 1));
    EXPECT_EQ(savedValue("bonusitem1"), std::to_string(before + 1));
    // The item needs some steps to act before the health is compared.
    step(10);
    EXPECT_LT(creep->getCurrentHealth(), health) << "the bomb hurt the enemy it fell on";
}

TEST_F(MetaToBattle, AUserGiftComesAtItsWaveOfItsLevelAndIsTakenOnce)
{
    ASSERT_TRUE(playLevel(0));
    // Read once the level is running, so items given on the way into the battle are already
    // counted.
    const int before = UserData::shared().bonusitem_count(1);
    interface().setWaveCooldown(3);
    // The first wave: no gift here.
    callNextWave();
    step(kSettle);
    EXPECT_EQ(topWindowAs<UserGifts>(), nullptr);

    // Waves count from 0, so this second call brings wave 1, where level 0 has its gift.
    callNextWave();
    ASSERT_TRUE(stepUntil([this] { return topWindowAs<UserGifts>() != nullptr; }, kSettle));
    auto* gift = topWindowAs<UserGifts>();
    EXPECT_TRUE(getNodeByPath(gift, "window/gifts/1")->isVisible());
    EXPECT_EQ(getNodeByPath<Text>(gift, "window/gifts/count")->getString(), "x2");
    // The battle waits for the gift to be taken.
    const uint64_t steps = board().getStepCount();
    step(kSettle);
    EXPECT_EQ(board().getStepCount(), steps);

    engine::Node* get = getNodeByPath(gift, "window/menu/get");
    // Two taps one step apart must take the gift once: the total becomes before + 2, not before +
    // 4.
    tapAt(centreOf(get));
    step();
    tapAt(centreOf(get));
    step(kSettle);
    EXPECT_EQ(topWindowAs<UserGifts>(), nullptr);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), before + 2);
    EXPECT_EQ(savedValue("gift_counter"), "1");
    EXPECT_EQ(boxCount(1), std::to_string(before + 2));
    step(kSettle);
    // With the window gone the board must step again, or the pause would have outlived the gift.
    EXPECT_GT(board().getStepCount(), steps);
    // The next gift waits for its own place: another level's wave.
    EXPECT_FALSE(UserGifts::isDue(UserGifts::places(), 0, 1));
    // The counter now stands at 1, so the second place is due, level 1 at wave 2, and the first no
    // longer is.
    EXPECT_TRUE(UserGifts::isDue(UserGifts::places(), 1, 2));
}

}  // namespace
}  // namespace td::test
