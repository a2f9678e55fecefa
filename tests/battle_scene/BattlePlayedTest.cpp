// Whole battles through the real scenes, played by injected touches only: a won level (towers built,
// refused, upgraded, sold, a place dug out) whose result reaches the window, the record file and the
// level list; a lost level and its restarts from the defeat window and the pause window.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "game/LevelParams.h"
#include "game/tower.h"
#include "game/unit/Unit.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/ScrollMenu.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/FinalLayer.h"
#include "scenes/gamegs/GamePauseLayer.h"
#include "scenes/gamegs/LevelStatisticLayer.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/MenuCreateTower.h"
#include "scenes/gamegs/MenuDig.h"
#include "scenes/gamegs/MenuTower.h"
#include "scenes/gamegs/ScoreNode.h"
#include "scenes/gamegs/UnitInfo.h"
#include "scenes/gamegs/WaveIcon.h"
#include "scenes/map/LaunchLevelLayer.h"
#include "scenes/map/MapLayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

class BattlePlayedTest : public BattleLaunch
{
protected:
    static int money() { return ScoreCounter::shared().getMoney(kMoneyGear); }
    static bool shown(const engine::Node* node) { return node && node->isVisible(); }
    MenuCreateTower& build() const { return *dynamic_cast<MenuCreateTower*>(layer().getMenuCreateTower()); }
    MenuTower& towerMenu() const { return *dynamic_cast<MenuTower*>(layer().getMenuTower()); }
    MenuDig& dig() const { return *dynamic_cast<MenuDig*>(layer().getMenuDig()); }
    LevelStatisticLayer* result() const { return dynamic_cast<LevelStatisticLayer*>(battle().getResultLayer()); }
    static std::string textOf(engine::Node* root, const std::string& path)
    {
        auto* label = getNodeByPath<engine::Label>(root, path);
        return label ? label->getString() : "<none>";
    }

    void press(engine::Node* button)
    {
        ASSERT_TRUE(shown(button));
        tapAt(centreOf(button));
        step();
    }
    // The free places, active or to be dug out, in the layer's order.
    std::vector<engine::Point> places(bool active) const
    {
        std::vector<engine::Point> found;
        for (const IntrusivePtr<TowerPlace>& place : layer().getTowerPlaces())
            if (place->getActive() == active)
                found.push_back(place->getPosition());
        return found;
    }
    void buildOn(const engine::Point& where)
    {
        tapMap(where);
        press(build().button("machinegun", true));
        press(build().getConfirm());
    }
    void tapTower(const engine::Point& where) { tapMap(where + engine::Point(0, 10)); }
    // Taps every wave icon as soon as it shows, until the condition holds or the battle is over.
    bool playUntil(const std::function<bool()>& condition)
    {
        return stepUntil([&] {
            for (const IntrusivePtr<WaveIcon>& icon : interface().getWaveIcons())
                if (icon->isVisible())
                {
                    tapAt(centreOf(icon->getIcon()));
                    break;
                }
            return condition() || board().isFinished();
        }, 60 * 60 * 10);
    }
};

TEST_F(BattlePlayedTest, AWonLevelReachesTheWindowTheRecordAndTheMap)
{
    UserData::shared().tower_upgradeLevel("machinegun", 3);
    ASSERT_TRUE(launchBattle(0));
    const int goldBefore = ScoreCounter::shared().getMoney(kMoneyGold);
    const std::vector<engine::Point> active = places(true);
    const std::vector<engine::Point> rocky = places(false);
    ASSERT_GE(active.size(), 3u);
    ASSERT_FALSE(rocky.empty());
    const int price = static_cast<int>(mlTowersInfo::shared().getCost("machinegun", 1));
    const int digCost = mlTowersInfo::shared().getCostFotDig();
    ASSERT_EQ(money(), LevelParams::shared().getStartGear(0, GameMode::normal)) << "the level's own start money";
    ASSERT_GE(money(), 3 * price + digCost) << "the level's start money pays three towers and a dig";
    // Just that money, so that the dig spends the last of it.
    const int start = 3 * price + digCost;
    ScoreCounter::shared().setMoney(kMoneyGear, start, false);

    for (size_t i = 0; i < 3; ++i)
        buildOn(active[i]);
    EXPECT_EQ(money(), start - 3 * price);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(board().getTowerInLocation(active[i]), nullptr) << i;

    // The last of the money digs a place out; a tower there is too dear for now and is refused.
    tapMap(rocky[0]);
    press(dig().item("dig"));
    press(dig().item("confirm"));
    EXPECT_EQ(money(), 0);
    tapMap(rocky[0]);
    press(build().button("machinegun", false));
    press(build().getConfirmUnavailable());
    EXPECT_EQ(board().getTowerInLocation(rocky[0]), nullptr);
    tapMap(engine::Point(560, 80));

    // The kills pay for an upgrade.
    const int upgrade = static_cast<int>(mlTowersInfo::shared().getCost("machinegun", 2));
    ASSERT_TRUE(playUntil([&] { return money() >= upgrade; }));
    ASSERT_FALSE(board().isFinished());
    tapTower(active[0]);
    press(towerMenu().item("upgrade"));
    press(towerMenu().item("confirm"));
    ASSERT_NE(board().getTowerInLocation(active[0]), nullptr);
    EXPECT_EQ(board().getTowerInLocation(active[0])->getLevel(), 2u);

    // One tower is sold for its refund.
    const int beforeSale = money();
    tapTower(active[2]);
    press(towerMenu().item("sell"));
    press(towerMenu().item("confirm"));
    EXPECT_EQ(board().getTowerInLocation(active[2]), nullptr);
    EXPECT_EQ(money(), beforeSale + static_cast<int>(mlTowersInfo::shared().getSellCost("machinegun", 1)));

    // The rest of the level is held by a machine gun on each free place, built as the kills pay.
    ASSERT_TRUE(playUntil([&] {
        if (money() >= price && layer().getMenuCreateTower() && !build().isVisible())
            for (const engine::Point& where : places(true))
                if (!board().getTowerInLocation(where))
                {
                    buildOn(where);
                    break;
                }
        return false;
    }));
    // A copy: the board goes with the battle.
    const FinishLevelParams end = board().getFinishParams();
    ASSERT_GT(end.lives, 0) << "the level is won";
    ASSERT_TRUE(stepUntil([this] { return result() != nullptr; }, 30));
    step(kSettle);
    EXPECT_TRUE(result()->isVictory());
    EXPECT_EQ(result()->getStarCount(), LevelParams::shared().getMaxStars(0, GameMode::normal));
    ASSERT_GT(end.stars, 0);
    for (int star = 1; star <= 3; ++star)
        EXPECT_EQ(shown(getNodeByPath(result(), "window/star" + std::to_string(star))), star <= end.stars) << star;
    const int award = LevelParams::shared().getAwardGold(0, end.stars, GameMode::normal);
    EXPECT_EQ(textOf(result(), "window/statistics/waves"), std::to_string(end.waves));
    EXPECT_EQ(textOf(result(), "window/statistics/kills"), std::to_string(end.kills));
    EXPECT_EQ(textOf(result(), "window/statistics/gold"), "+" + std::to_string(award));
    EXPECT_EQ(textOf(result(), "window/statistics/tickets"),
              "+" + std::to_string(LevelParams::shared().getTickets(0, GameMode::normal)));
    EXPECT_EQ(end.waves, LevelParams::shared().getWaveCount(0, GameMode::normal));

    // Back to the map, which shows the stars, opens the next location and offers it at once.
    tapNode(result(), "window/menu/next");
    ASSERT_TRUE(stepUntil([] { return LoadLevelScene::getInstance() == nullptr; }, 200));
    step(kSettle);
    MapLayer* map = MapLayer::getMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getFlag(0), nullptr);
    EXPECT_TRUE(shown(getNodeByPath(map->getFlag(0), "star1"))) << "the first star is won";
    EXPECT_NE(map->getFlag(1), nullptr);
    auto* launch = topWindowAs<LaunchLevelLayer>();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->getLevelIndex(), 1);

    // The record file holds the stars and the gold.
    UserData::shared().flushSave();
    Singlton<UserData>::reset();
    Singlton<ScoreCounter>::reset();
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), end.stars);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGold), goldBefore + award);
    EXPECT_GE(UserData::shared().level_getCountPassed(), 1);
}

TEST_F(BattlePlayedTest, ALostLevelShowsNoStarsAndIsRestartedFromItsWindowAndFromThePause)
{
    ASSERT_TRUE(launchBattle(0));
    ASSERT_TRUE(playUntil([] { return false; }));
    ASSERT_EQ(board().getFinishParams().lives, 0);
    ASSERT_TRUE(stepUntil([this] { return result() != nullptr; }, 30));
    step(kSettle);
    EXPECT_FALSE(result()->isVictory());
    for (const char* star : {"window/star1", "window/star2", "window/star3"})
        EXPECT_FALSE(shown(getNodeByPath(result(), star))) << star;
    EXPECT_EQ(battle().getScoreNode()->getLivesText()->getString(), "0");
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 0);

    // Again from the defeat window: the level's fuel is paid again.
    const int fuel = ScoreCounter::shared().getMoney(kMoneyFuel);
    tapNode(result(), "window/menu/restart");
    ASSERT_TRUE(stepUntil([this] { return !board().isFinished() && battle().getResultLayer() == nullptr; }, 30));
    EXPECT_EQ(battle().getRestartCounter(), 1);
    EXPECT_LT(ScoreCounter::shared().getMoney(kMoneyFuel), fuel);
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));

    // Without fuel the pause window's restart is refused and the window stays; with fuel it restarts.
    ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    tapNode(&interface(), "menu/pause");
    step(kSettle);
    auto* pause = dynamic_cast<GamePauseLayer*>(battle().getPauseLayer());
    ASSERT_NE(pause, nullptr);
    tapNode(pause, "window/menu/restart");
    step(kSettle);
    EXPECT_EQ(battle().getPauseLayer(), pause);
    EXPECT_EQ(battle().getRestartCounter(), 1) << "a refused restart is no restart";
    EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(getNodeByPath(pause, "window/menu/restart"))->isEnabled());

    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    tapNode(pause, "window/menu/restart");
    step();
    EXPECT_EQ(battle().getRestartCounter(), 2);
    EXPECT_EQ(battle().getPauseLayer(), nullptr);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyLives), LevelParams::shared().getLives(0, GameMode::normal));
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));
    EXPECT_FALSE(board().isFinished());
}

TEST_F(BattlePlayedTest, WinningTheLastLocationShowsTheFinalScreenOnceAndItsFlagIsOnDiskAtOnce)
{
    // The last level of the catalogue, the last of the list while the world map has stored no locations.
    ASSERT_TRUE(launchBattle(kLastLevel));
    const int last = LevelParams::shared().getLevelCount() - 1;
    ASSERT_EQ(battle().getLevelIndex(), last);
    ASSERT_EQ(battleLocationsCount(), last + 1);
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return result() != nullptr; }, 30));
    step(kSettle);
    ASSERT_TRUE(result()->isVictory());
    const size_t saves = UserData::shared().getSaveCount();
    tapNode(result(), "window/menu/close");
    step();
    auto* final = dynamic_cast<FinalLayer*>(battle().getChildByName("finallayer"));
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(UserData::shared().get(FinalLayer::kShownKey, false));
    EXPECT_GT(UserData::shared().getSaveCount(), saves);
    EXPECT_FALSE(UserData::shared().isSavePending()) << "the flag is written at once";
    EXPECT_FALSE(battle().getScoreNode()->isVisible());

    // Winning it again leads straight back.
    battle().restartLevel();
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return result() != nullptr; }, 30));
    step(kSettle);
    tapNode(result(), "window/menu/close");
    step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), LoadLevelScene::getInstance());
}

TEST_F(BattlePlayedTest, TheFirstEnemyOfAKindIsIntroducedOnceAndItsBadgeOpensItsPage)
{
    ASSERT_TRUE(launchBattle(0));
    auto badge = [this] { return dynamic_cast<UnitInfo*>(interface().getChildByName("unitinfo")); };
    EXPECT_EQ(badge(), nullptr);
    ASSERT_TRUE(playUntil([&] { return badge() != nullptr; }));
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->getTutorialFile(), "ini/tutorial/units/infantry.xml");
    EXPECT_TRUE(UserData::shared().get("showunitinfo_infantry", false));
    const size_t windows = battle().getLevelsCount();
    tapNode(badge(), "icon");
    step(3);
    EXPECT_EQ(badge(), nullptr);
    EXPECT_EQ(battle().getLevelsCount(), windows + 1) << "the page is open over the battle";

    // The next battle has met the kind before.
    battle().restartLevel();
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));
    ASSERT_TRUE(playUntil([this] { return !board().getUnits().empty() && board().getStepCount() > 600; }));
    EXPECT_EQ(badge(), nullptr);
}

}  // namespace
}  // namespace td::test
