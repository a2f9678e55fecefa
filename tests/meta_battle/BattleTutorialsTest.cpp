// The first battles' tutorials, opened by what the battle reports: each points at what it asks the player
// to tap and closes on that tap (build a tower, call the wave, use the air strike, move the hero).
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Node.h"
#include "ml/Config.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "scenes/gamegs/WaveIcon.h"
#include "scenes/tutorial/Tutorial.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/meta_battle/MetaBattle.h"
#include "tests/support/ScratchResources.h"

namespace td::test
{
namespace
{

class BattleTutorialsTest : public MetaBattle
{
protected:
    void SetUp() override
    {
        MetaBattle::SetUp();
        ASSERT_TRUE(launchMeta(true));
        // No gift window over the lesson.
        Config::shared()["useUsersGift"] = "no";
    }

    static std::string open()
    {
        Tutorial* tutorial = TutorialManager::shared().current();
        return tutorial ? tutorial->getName() : std::string();
    }
    bool waitFor(const std::string& name, int frames = 60 * 10)
    {
        return stepUntil([&name] { return open() == name; }, frames);
    }
    static engine::Vec2 worldOf(const engine::Node* node)
    {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // The overlay's origin, where its hand's fingertip is, lies on the node.
    static void expectPointsAt(const engine::Node* target)
    {
        ASSERT_NE(target, nullptr);
        Tutorial* tutorial = TutorialManager::shared().current();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->getChildByName("hand"), nullptr) << tutorial->getName();
        const engine::Vec2 tip = worldOf(tutorial);
        const engine::Vec2 at = worldOf(target);
        EXPECT_NEAR(tip.x, at.x, 1.f) << tutorial->getName();
        EXPECT_NEAR(tip.y, at.y, 1.f) << tutorial->getName();
    }
    static int counter(const std::string& name)
    {
        return UserData::shared().get(TutorialManager::counterKey(name), 0);
    }
};

TEST_F(BattleTutorialsTest, TheFirstBattleTeachesBuildingCallingTheWaveAndTheAirStrike)
{
    ASSERT_TRUE(playLevel(0));
    ASSERT_TRUE(waitFor("battle_buildtower"));
    TowerPlace* place = layer().getTowerPlace(0);
    ASSERT_NE(place, nullptr);
    expectPointsAt(place);
    // It stays on the place while the map scrolls.
    const engine::Vec2 centre = centreOf(&layer());
    drag(centre, centre + engine::Vec2(-120, -60));
    step();
    expectPointsAt(place);
    // A tap elsewhere does not close it.
    tapMap(engine::Point(560, 80));
    EXPECT_EQ(open(), "battle_buildtower");

    tapMap(place->getPosition());
    EXPECT_EQ(open(), "battle_buildmenu");
    ScoreCounter::shared().setMoney(kMoneyGear, 1000, false);
    ASSERT_NE(board().createTower("machinegun", place, true), nullptr);
    step();

    ASSERT_EQ(open(), "battle_callwave");
    ASSERT_FALSE(interface().getWaveIcons().empty());
    WaveIcon* icon = interface().getWaveIcons().front();
    expectPointsAt(icon);
    tapAt(centreOf(icon->getIcon()));
    step();
    EXPECT_EQ(open(), "");

    // A few seconds into the wave: the air strike's button.
    ASSERT_TRUE(waitFor("battle_useskill", 60 * 6));
    MenuItemCooldown* bomb = interface().getSkillButton(GameInterface::skill_bomb);
    expectPointsAt(bomb);
    ASSERT_TRUE(stepUntil([bomb] { return bomb->isEnabled(); }, 60 * 60));
    tapNode(&interface(), "menu/bomb");
    step();
    EXPECT_EQ(open(), "battle_skilltarget");
    tapMap(onRoute(0, 0.4f));
    step();
    EXPECT_EQ(open(), "");
    // Shown once each: opened and closed, and those with a pre-delay counted when it began too.
    const std::pair<const char*, int> counted[] = {{"battle_buildtower", 3}, {"battle_buildmenu", 2},
                                                   {"battle_callwave", 2}, {"battle_useskill", 3},
                                                   {"battle_skilltarget", 2}};
    for (const auto& [name, steps] : counted)
        EXPECT_EQ(counter(name), steps) << name;
}

TEST_F(BattleTutorialsTest, TheFirstBattleWithAHeroShowsHowToMoveItAndClosesAfterTheMove)
{
    ASSERT_TRUE(playLevel(3));
    ASSERT_TRUE(waitFor("battle_movehero"));
    engine::Node* button = getNodeByPath(&interface(), "menu/hero1");
    expectPointsAt(button);
    tapAt(centreOf(button));
    step();
    EXPECT_EQ(open(), "battle_movehero");
    ASSERT_NE(layer().getSelectedHero(), nullptr);
    tapMap(onRoute(0, 0.3f));
    step();
    EXPECT_EQ(open(), "");
}

TEST_F(BattleTutorialsTest, ADuelShowsNoTutorialsNorGiftsAndTheGameAfterItShowsTutorialsAgain)
{
    // The duel's map: the first level's.
    ScratchResources duelMap("duelmap");
    duelMap.write("ini/maps/online_0.xml", engine::FileUtils::getInstance()->getStringFromFile("ini/maps/map0.xml"));
    engine::FileUtils::getInstance()->addSearchPath(duelMap.path(), true);
    Config::shared()["useUsersGift"] = "yes";
    IntrusivePtr<GameScene> duel = GameScene::create(0, GameMode::multiplayer, true);
    ASSERT_TRUE(duel);
    engine::Director::getInstance()->replaceScene(duel.ptr());
    step(kSettle);
    ASSERT_EQ(battleScene(), duel.ptr());
    EXPECT_FALSE(TutorialManager::shared().isEnabled());
    EXPECT_FALSE(TutorialManager::shared().dispatch("level0_enter"));
    step(60 * 3);
    EXPECT_EQ(open(), "");
    // Nor the user gift due at the second wave of this level: a window would hold the board alone.
    WaveInfo second;
    second.index = 1;
    const size_t levels = duel->getLevelsCount();
    duel->getGameLayer()->onStartWave(second);
    step(kSettle);
    EXPECT_EQ(duel->getLevelsCount(), levels);
    IntrusivePtr<SmartScene> after = SmartScene::create();
    engine::Director::getInstance()->replaceScene(after.ptr());
    step();
    EXPECT_TRUE(TutorialManager::shared().isEnabled());
}

TEST_F(BattleTutorialsTest, WithTutorialsSwitchedOffTheBattleShowsNone)
{
    useTutorials(false);
    ASSERT_TRUE(playLevel(0));
    step(60 * 3);
    EXPECT_EQ(open(), "");
    EXPECT_EQ(counter("battle_buildtower"), 0);
}

}  // namespace
}  // namespace td::test
