// The hero room driven by taps through the title: levels for gold and for hero points, heroes bought,
// skills trained and reset, the squad, and the refusals (not enough gold, not owned, not for hire, top
// level, top skill level, no points).
#include <gtest/gtest.h>

#include <vector>

#include "game/unit/HeroExp.h"
#include "ml/Config.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"
#include "scenes/selecthero/HeroCard.h"
#include "scenes/selecthero/HeroRoom2.h"
#include "support/Award.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

// Tests work through the buttons where there is one to tap, and call the card's methods directly
// where the button is hidden, to show that the method itself refuses.
class HeroRoomTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
    }

    // Opens the room from the title and then the card through the hero's button in the list.
    // Returns null when the room does not open or the tap brings up no card. `room` is set in
    // either case, so a test can go on in the list.
    HeroCard* openCard(const std::string& hero, const char* button = "train")
    {
        room = openScreenAs<HeroRoom2>("heroes");
        if (!room)
            return nullptr;
        tapNode(room, "window/heroes/" + hero + "/menu/" + button);
        step(kSettle);
        return dynamic_cast<HeroCard*>(topWindow());
    }
    // A visible node inside a hidden menu is not seen by the player, so every ancestor must be
    // visible too. A path that does not exist also gives false: the loop is skipped and the node
    // is null.
    bool shown(engine::Node* root, const std::string& path)
    {
        engine::Node* node = getNodeByPath(root, path);
        for (engine::Node* n = node; n; n = n->getParent())
            if (!n->isVisible())
                return false;
        return node != nullptr;
    }
    // The record keeps experience, not a level, so the level is worked out from it on each call.
    static unsigned level(const std::string& hero)
    {
        return static_cast<unsigned>(HeroExp::shared().getLevel(HeroExp::shared().getEXP(hero)));
    }
    // The levels by skill index, read afresh from the record; a vector taken earlier does not
    // follow later training.
    static std::vector<unsigned> skills(const std::string& hero)
    {
        std::vector<unsigned> levels;
        HeroExp::shared().skills(hero, levels);
        return levels;
    }
    // Lets the window settle after the tap. Tests of quick double taps use tapNode with a single
    // step() instead, so that the second tap comes before the first has settled.
    void tap(engine::Node* root, const std::string& path)
    {
        tapNode(root, path);
        step(kSettle);
    }

    // A plain pointer that does not keep the room alive; use it only while the room is open.
    HeroRoom2* room = nullptr;
};

TEST_F(HeroRoomTest, ALevelBoughtForGoldRaisesTheHeroAndIsSaved)
{
    setGold(1000);
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(level("hero1"), 1u);
    EXPECT_EQ(card->getBuyLevelCost(), 150);
    EXPECT_TRUE(shown(card, "info/menu/levelup"));
    tap(card, "info/menu/levelup");
    EXPECT_EQ(level("hero1"), 2u);
    // 1000 - 150 = 850.
    EXPECT_EQ(gold(), 850);
    EXPECT_EQ(savedValue("scores_1"), "850");
    // Experience values are indexed from 0, so index 1 holds what level 2 needs.
    EXPECT_EQ(savedValue("hero_exphero1"), toStr(HeroExp::shared().getHeroLevelExtValue(1)));
    // Two fast taps buy two levels, each at its own price, and never one twice.
    const int next = card->getBuyLevelCost();
    tapNode(card, "info/menu/levelup");
    step();
    tapNode(card, "info/menu/levelup");
    step(kSettle);
    EXPECT_EQ(level("hero1"), 4u);
    // The second tap is paid at level 3, so its price is getCostLevelup(3) and not the first price
    // again.
    EXPECT_EQ(gold(), 850 - next - static_cast<int>(HeroExp::shared().getCostLevelup(3)));
    // The list shows the new level when the card closes.
    tap(card, "info/close_menu/close");
    EXPECT_EQ(topWindow(), room);
    EXPECT_EQ(dynamic_cast<Text*>(getNodeByPath(room, "window/heroes/hero1/level"))->getString(), "Level 4");
}

TEST_F(HeroRoomTest, AHeroPointBuysALevelForNothingAndIsUsedUp)
{
    setGold(10);
    // Written before the card opens, so that the card already offers the level for nothing.
    UserData::shared().write(AwardHeroPoint::kRecordKey, 1);
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getBuyLevelCost(), 0);
    // Ten gold are far below the price of 150, so only the hero point can have paid for this
    // level.
    tap(card, "info/menu/levelup");
    EXPECT_EQ(level("hero1"), 2u);
    EXPECT_EQ(gold(), 10);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, -1), 0);
    EXPECT_EQ(savedValue(AwardHeroPoint::kRecordKey), "0");
    // Without points the next level costs gold again, and ten gold do not pay it.
    tap(card, "info/menu/levelup");
    EXPECT_EQ(level("hero1"), 2u);
    EXPECT_EQ(gold(), 10);
    EXPECT_TRUE(shown(card, "info/menu/poor"));
}

TEST_F(HeroRoomTest, AtTheTopLevelNothingIsSoldAndNoHeroPointIsSpent)
{
    HeroExp& heroes = HeroExp::shared();
    // The last index, one less than the top level, puts the hero exactly at the top.
    heroes.setEXP("hero1", heroes.getHeroLevelExtValue(heroes.getMaxLevel() - 1), false);
    ASSERT_EQ(level("hero1"), heroes.getMaxLevel());
    // Points and gold are both plentiful, so only the top level can be the reason for the refusal.
    UserData::shared().write(AwardHeroPoint::kRecordKey, 2);
    setGold(5000);
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(shown(card, "info/menu/levelup"));
    EXPECT_TRUE(shown(card, "info/menu/maxlevel"));
    const float exp = heroes.getEXP("hero1");
    // The button is hidden, so the method is called directly: it must refuse before it spends
    // anything.
    card->buyLevel();
    EXPECT_EQ(card->said(), "This hero is at the top level");
    EXPECT_EQ(heroes.getEXP("hero1"), exp);
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, -1), 2);
    EXPECT_EQ(gold(), 5000);
}

TEST_F(HeroRoomTest, AHeroNotOwnedIsBoughtForGoldFirstAndIsNotLevelledBefore)
{
    UserData::shared().write(AwardHeroPoint::kRecordKey, 1);
    // One gold short of the price of 400, with a hero point at hand that must not pay for a hero
    // who is not owned.
    setGold(399);
    HeroCard* card = openCard("hero2", "purchaseforgold");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(shown(card, "info/menu/levelup"));
    EXPECT_TRUE(shown(card, "info/menu/purchaseforgold"));
    EXPECT_TRUE(shown(card, "info/menu/levelnumbertext"));
    EXPECT_EQ(dynamic_cast<Text*>(getNodeByPath(card, "info/menu/levelnumbertext"))->getString(),
              "Pass level 2 to get this hero");
    // Not the player's: no level, no gift point, no skill.
    card->buyLevel();
    EXPECT_EQ(card->said(), "This hero is not yours yet");
    EXPECT_EQ(UserData::shared().get(AwardHeroPoint::kRecordKey, -1), 1);
    EXPECT_EQ(level("hero2"), 1u);
    // Two taps choose and train a skill of an owned hero; here they must leave it at 0.
    tap(card, "info/skills/menu/skill0");
    tap(card, "info/skills/menu/skill0");
    EXPECT_EQ(skills("hero2")[0], 0u);
    // 399 gold do not buy it (the button is disabled and says so); 400 do, once.
    tap(card, "info/menu/purchaseforgold");
    EXPECT_FALSE(HeroExp::shared().isHeroAvailabled("hero2"));
    EXPECT_TRUE(shown(card, "info/menu/poor"));
    setGold(400);
    // The gold was changed behind the card's back; fetch() makes the card read it again, so that
    // the purchase button can work.
    card->fetch();
    // A double tap with the exact price in hand: the hero is bought, and the gold ends at 0, not
    // below.
    tapNode(card, "info/menu/purchaseforgold");
    step();
    tapNode(card, "info/menu/purchaseforgold");
    step(kSettle);
    EXPECT_TRUE(HeroExp::shared().isHeroAvailabled("hero2"));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(savedValue("hero_boughthero2"), "yes");
    // The purchase swaps the buttons on the open card, without closing it.
    EXPECT_FALSE(shown(card, "info/menu/purchaseforgold"));
    EXPECT_TRUE(shown(card, "info/menu/levelup"));
}

TEST_F(HeroRoomTest, AHeroNotForHireInThisRoomCanBeNeitherBoughtNorLevelled)
{
    // With a limit of one, hero2, at index 1, is not for hire. It is set before the room opens,
    // and the ample gold rules out the price as the reason.
    Config::shared()["heroesAvailabled"] = "1";
    setGold(5000);
    HeroCard* card = openCard("hero2", "purchaseforgold");
    // The list offers no purchase: the button that opens the card is not there.
    ASSERT_EQ(card, nullptr);
    EXPECT_TRUE(shown(room, "window/heroes/hero2/menu/locked"));
    // Opens the card past the list. Heroes are indexed from 0, so 1 is hero2.
    room->openHeroCard(nullptr, 1);
    step(kSettle);
    card = dynamic_cast<HeroCard*>(topWindow());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(shown(card, "info/menu/purchaseforgold"));
    EXPECT_TRUE(shown(card, "info/menu/notavailable"));
    // No button leads here either, so the method's own refusal is what protects the gold.
    card->purchaseforgold();
    EXPECT_EQ(card->said(), "This hero is not for hire yet");
    EXPECT_FALSE(HeroExp::shared().isHeroAvailabled("hero2"));
    EXPECT_EQ(gold(), 5000);
}

TEST_F(HeroRoomTest, ASkillIsChosenByATapTrainedByASecondAndStopsAtItsTopLevel)
{
    HeroExp& heroes = HeroExp::shared();
    // Index 4 is level 5, which with no skill trained gives 5 skill points.
    heroes.setEXP("hero1", heroes.getHeroLevelExtValue(4), false);
    ASSERT_EQ(heroes.skillPoints("hero1"), 5u);
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    tap(card, "info/skills/menu/skill2");
    EXPECT_EQ(card->getSelectedSkill(), 2);
    EXPECT_TRUE(shown(card, "info/skill_desc"));
    EXPECT_EQ(skills("hero1")[2], 0u);
    tap(card, "info/skills/menu/skill2");
    EXPECT_EQ(skills("hero1")[2], 1u);
    // Training clears the choice (-1 means none), so the next level again takes two taps.
    EXPECT_EQ(card->getSelectedSkill(), -1);
    // The key ends with the hero's name and then the skill's index: "hero1" and "2".
    EXPECT_EQ(savedValue("hero_pointshero12"), "1");
    // Two more rounds of choosing and training: 1 + 2 = 3, which leaves 5 - 3 = 2 points.
    for (int i = 0; i < 2; ++i)
    {
        tap(card, "info/skills/menu/skill2");
        tap(card, "info/skills/menu/skill2");
    }
    EXPECT_EQ(skills("hero1")[2], 3u);
    EXPECT_EQ(heroes.skillPoints("hero1"), 2u);
    // At level 3 a skill only shows what it does.
    tap(card, "info/skills/menu/skill2");
    tap(card, "info/skills/menu/skill2");
    EXPECT_EQ(skills("hero1")[2], 3u);
    // Two points are still left, so the refusal is about the skill's level and not about points.
    EXPECT_EQ(card->said(), "This skill is at its top level");
    EXPECT_EQ(heroes.skillPoints("hero1"), 2u);
}

TEST_F(HeroRoomTest, WithoutPointsNoSkillIsTrainedAndResetGivesThemAllBack)
{
    HeroExp& heroes = HeroExp::shared();
    heroes.setEXP("hero1", heroes.getHeroLevelExtValue(6), false);
    // Level 7 gives 7 points and these skills use 1 + 2 + 0 + 3 + 0 = 6, which leaves one.
    heroes.setSkills("hero1", {1, 2, 0, 3, 0});
    ASSERT_EQ(heroes.skillPoints("hero1"), 1u);
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    // Spends the last point.
    tap(card, "info/skills/menu/skill4");
    tap(card, "info/skills/menu/skill4");
    EXPECT_EQ(heroes.skillPoints("hero1"), 0u);
    // skill0 is at 1, below the top of 3, so only the lack of points can stop it.
    tap(card, "info/skills/menu/skill0");
    tap(card, "info/skills/menu/skill0");
    EXPECT_EQ(skills("hero1")[0], 1u);
    EXPECT_EQ(card->said(), "No skill points left: raise the hero's level");
    tap(card, "info/skills/menu/reset");
    EXPECT_EQ(skills("hero1"), (std::vector<unsigned>{0, 0, 0, 0, 0}));
    // All 7 come back: the 6 set at the start and the one spent on skill4.
    EXPECT_EQ(heroes.skillPoints("hero1"), 7u);
    EXPECT_EQ(savedValue("hero_pointshero13"), "0");
}

TEST_F(HeroRoomTest, TheSquadTakesOwnedHeroesAndNeverGoesEmpty)
{
    // Makes hero2 owned without going through the shop's button or any gold.
    HeroExp::shared().heroBought("hero2");
    HeroCard* card = openCard("hero1");
    ASSERT_NE(card, nullptr);
    // The squad is a list of hero indices from 0, so {0} is hero1 alone.
    ASSERT_EQ(UserData::shared().hero_getSelected(), (std::vector<unsigned>{0}));
    EXPECT_TRUE(shown(card, "info/squad/menu/out"));
    // The button is there even for the last hero; the refusal comes as a message, and the squad
    // stays as it was.
    tap(card, "info/squad/menu/out");
    EXPECT_EQ(card->said(), "The squad needs at least one hero");
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<unsigned>{0}));
    tap(card, "info/close_menu/close");

    // The room is still open under the closed card, so the next card is opened from it and not
    // from the title through openCard.
    tap(room, "window/heroes/hero2/menu/train");
    card = dynamic_cast<HeroCard*>(topWindow());
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getHeroIndex(), 1u);
    tap(card, "info/squad/menu/in");
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<unsigned>{0, 1}));
    // Saved as the indices joined by commas.
    EXPECT_EQ(savedValue("hero_current"), "0,1");
    tap(card, "info/close_menu/close");
    EXPECT_TRUE(shown(room, "window/heroes/hero2/insquad"));
    // A hero not owned is not taken.
    room->openHeroCard(nullptr, 2);
    step(kSettle);
    card = dynamic_cast<HeroCard*>(topWindow());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(shown(card, "info/squad/menu/in"));
    // The button is hidden for a hero not owned, so the method is called directly and must leave
    // the squad at two.
    card->squad(true);
    EXPECT_EQ(card->said(), "This hero is not yours yet");
    EXPECT_EQ(UserData::shared().hero_getSelected(), (std::vector<unsigned>{0, 1}));
}

TEST_F(HeroRoomTest, TheRoomMarksHeroesNewUntilTheirCardIsOpenedAndOpensOneCardForADoubleTap)
{
    // Opened without openCard, because the marks must be seen before any card has been opened.
    room = openScreenAs<HeroRoom2>("heroes");
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(UserData::shared().get("heroroom_visited", false));
    EXPECT_TRUE(shown(room, "window/heroes/hero1/new"));
    engine::Node* train = getNodeByPath(room, "window/heroes/hero1/menu/train");
    // The second tap comes one step later, while the first card is still opening.
    tapAt(centreOf(train));
    step();
    tapAt(centreOf(train));
    step(kSettle);
    // A second card would add one more level to the scene, so the count shows that just one
    // opened.
    EXPECT_EQ(scene().getLevelsCount(), 4u);
    ASSERT_NE(dynamic_cast<HeroCard*>(topWindow()), nullptr);
    tap(topWindow(), "info/close_menu/close");
    // Only the hero whose card was opened loses the mark; hero2 keeps its own.
    EXPECT_FALSE(shown(room, "window/heroes/hero1/new"));
    EXPECT_TRUE(shown(room, "window/heroes/hero2/new"));
}

}  // namespace
}  // namespace td::test
