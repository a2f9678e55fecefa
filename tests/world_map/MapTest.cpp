// The world map as a player meets it: from the title through the map into battles and back.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/LevelParams.h"
#include "ml/Config.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "game/gameboard.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/map/AutoPlayer.h"
#include "scenes/map/HeroesSquadNode.h"
#include "scenes/map/LaunchLevelLayer.h"
#include "scenes/map/LaunchLevelLayer2.h"
#include "scenes/map/RateMeLayer.h"
#include "scenes/map/SurvivalLayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/world_map/MapLaunch.h"

namespace td::test
{
namespace
{

// A missing text gives a string that names its path, so a failed comparison shows which node was
// not found instead of crashing.
std::string textOf(engine::Node* root, const std::string& path)
{
    auto* text = getNodeByPath<Text>(root, path);
    return text ? text->getString() : "<no text at " + path + ">";
}

// A missing flag counts as a mismatch, so callers need no null check of their own.
bool isFlagOf(mlMenuItem* flag, const std::string& frame)
{
    return flag && flag->getImageNormal() == frame;
}

class MapTest : public MapLaunch
{
protected:
    void SetUp() override
    {
        // The map is opened with a fresh record. Tests that change the progress afterwards have to
        // call activateLocations() for the flags to follow.
        MapLaunch::SetUp();
        ASSERT_NE(enterMap(), nullptr);
    }

    int fuel() { return ScoreCounter::shared().getMoney(kMoneyFuel); }
};

TEST_F(MapTest, TheFirstVisitShowsTheFirstFlagToPlayTheFogBeyondAndTheMapsButtons)
{
    MapLayer* m = map();
    EXPECT_EQ(scene().getName(), "MapScene");
    EXPECT_EQ(m->getLocationsCount(), LevelParams::shared().getLevelCount());
    EXPECT_EQ(UserData::shared().get("locations_count", 0), m->getLocationsCount());
    EXPECT_TRUE(isFlagOf(m->getFlag(0), "map::flag_next.png"));
    // A location that is not reached yet has no flag at all, rather than a hidden or grey one.
    EXPECT_EQ(m->getFlag(1), nullptr);
    EXPECT_EQ(textOf(m->getFlag(0), "fuel_cost"), "1");
    // The survival flag, numbered after the campaign's.
    EXPECT_TRUE(isFlagOf(m->getFlag(m->getLocationsCount()), "map::flag_survival.png"));
    EXPECT_EQ(m->getPathDotsCount(), 0u);
    engine::Node* fog = m->getMapNode()->getChildByName("fogOfWar");
    ASSERT_NE(fog, nullptr);
    // The fog starts at the location to play next: location 0 here, and location 1 after the first
    // win in the next test.
    EXPECT_FLOAT_EQ(fog->getPositionX(), m->getLocation(0).pos.x);
    for (const char* button : {"back", "laboratory", "heroes", "itemshop", "daily_reward", "roulete", "slotmachine",
                               "survival"})
        EXPECT_NE(getNodeByPath(m, std::string("menu/") + button), nullptr) << button;
    // The squad's portraits above the hero room's button.
    auto* squad = getNodeByPath<HeroesSquadNode>(m, "menu/heroes/squad");
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->getPortraitsCount(), UserData::shared().hero_getSelected().size());
    EXPECT_GT(squad->getPortraitsCount(), 0u);
    // The map fills the screen's height.
    const engine::Rect box = boxOf(m->getMapNode());
    EXPECT_NEAR(box.size.height, engine::Director::getInstance()->getWinSize().height, 0.5f);
}

TEST_F(MapTest, LevelOneIsPaidInFuelWonAndTheMapShowsItsStarsAndOpensTheNextLocation)
{
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    const int goldBefore = ScoreCounter::shared().getMoney(kMoneyGold);
    tapFlag(0);
    auto* launch = top<LaunchLevelLayer>();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->getName(), MapLayer::kChooseName);
    EXPECT_EQ(textOf(launch, "window/caption"), "Level 1");
    EXPECT_EQ(textOf(launch, "window/menu/play_normal/normal/cost"), "1");
    // The window promises the gold for three stars, the best result, whatever the player will
    // reach.
    EXPECT_EQ(textOf(launch, "window/normal/gold"), std::to_string(LevelParams::shared().getAwardGold(0, 3, GameMode::normal)));
    EXPECT_EQ(getNodeByPath(launch, "window/normal/stars")->getChildrenCount(), 3u);
    // Hard mode waits for a win.
    EXPECT_FALSE(getNodeByPath(launch, "window/hard")->isVisible());
    EXPECT_TRUE(getNodeByPath(launch, "window/hard_lock")->isVisible());
    EXPECT_FALSE(getNodeByPath(launch, "window/menu/play_hard")->isVisible());

    // The point is taken once, before the first tap, so the second tap hits the same place even if
    // the window has changed by then.
    const engine::Vec2 playAt = centreOf(getNodeByPath(launch, "window/menu/play_normal"));
    tapAt(playAt);
    // A second tap while the loading scene comes starts nothing more.
    tapAt(playAt);
    step();
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance()->getLevelIndex(), 0);
    // Title, map and loading scene. A second start from the double tap would make it four.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    ASSERT_TRUE(stepUntil([] { return getGame() != nullptr; }, 600));
    // Five fuel less the price of 1 leaves 4; a price taken twice would leave 3.
    EXPECT_EQ(fuel(), 4) << "the level's price, once";

    ASSERT_TRUE(winBattle());
    MapLayer* m = map();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(UserData::shared().level_getCountPassed(), 1);
    // The number of stars depends on how the battle went, so the flag is checked against the
    // record. With 2 stars the frame is "map::flag_2.png", star1 and star2 show and star3 is
    // hidden.
    const int stars = UserData::shared().level_getScoresByIndex(0);
    EXPECT_GE(stars, 1);
    EXPECT_GT(ScoreCounter::shared().getMoney(kMoneyGold), goldBefore);
    EXPECT_TRUE(isFlagOf(m->getFlag(0), "map::flag_" + std::to_string(stars) + ".png"));
    for (int star = 1; star <= 3; ++star)
        EXPECT_EQ(getNodeByPath(m->getFlag(0), "star" + std::to_string(star))->isVisible(), star <= stars) << star;
    EXPECT_TRUE(isFlagOf(m->getFlag(1), "map::flag_next.png"));
    EXPECT_EQ(m->getFlag(2), nullptr);
    EXPECT_GT(m->getPathDotsCount(), 10u);
    EXPECT_FLOAT_EQ(m->getMapNode()->getChildByName("fogOfWar")->getPositionX(), m->getLocation(1).pos.x);
    // The default of -1 makes a missing entry fail too: the map has to have set the value back to
    // 0.
    EXPECT_EQ(UserData::shared().get("lastgameresult", -1), 0) << "the result was taken in";
    // The record on disk holds the win.
    EXPECT_EQ(savedValue("level_passed"), "1");
}

TEST_F(MapTest, NextAfterAWonBattleComesBackToTheMapWithTheNextLocationsLaunchWindow)
{
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    // The level is chosen and started through the map's own calls; the taps on the window are
    // covered by the test before.
    map()->cb_showChoose(0);
    map()->cb_game(GameMode::normal);
    ASSERT_TRUE(stepUntil([] { return getGame() != nullptr; }, 600));
    GameScene* battle = getGame()->getGameScene();
    ASSERT_NE(battle, nullptr);
    // The battle is ended directly, without playing it. The win has to be in the record before the
    // battle is left, as the next location depends on it.
    battle->getGameLayer()->getGameBoard()->finishGame();
    step();
    ASSERT_EQ(UserData::shared().level_getCountPassed(), 1);
    leaveBattle(*battle, BattleExit::nextLevel);
    // Both conditions are needed: a map that exists while the loading scene is still there is not
    // yet ready for the checks below.
    ASSERT_TRUE(stepUntil([this] { return map() != nullptr && LoadLevelScene::getInstance() == nullptr; }, 600));
    step(kSettle);
    auto* launch = top<LaunchLevelLayer>();
    ASSERT_NE(launch, nullptr);
    // Level indexes count from 0, so this is the campaign's second level.
    EXPECT_EQ(launch->getLevelIndex(), 1);
}

TEST_F(MapTest, WithoutFuelTheLaunchWindowSaysSoAndNothingStarts)
{
    ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    tapFlag(0);
    auto* launch = top<LaunchLevelLayer>();
    ASSERT_NE(launch, nullptr);
    tapNode(launch, "window/menu/play_normal");
    step(kSettle);
    EXPECT_EQ(LoadLevelScene::getInstance(), nullptr);
    // Title and map alone: no loading scene was pushed.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(launch->said(), "Not enough fuel");
    EXPECT_EQ(fuel(), 0);
    // The refusal must leave the flags open to taps, or the player would be stuck on the map.
    EXPECT_TRUE(map()->getLocationsMenu()->isEnabled());
}

TEST_F(MapTest, LocationsNotReachedHaveNoFlagAndTheSurvivalLocationWaitsForTwoWins)
{
    MapLayer* m = map();
    // The loop ends before getLocationsCount(), because that index belongs to the survival flag,
    // which is there from the start.
    for (int i = 1; i < m->getLocationsCount(); ++i)
        EXPECT_EQ(m->getFlag(i), nullptr) << i;
    const int survival = m->getLocationsCount();
    // The checks below rest on this number from the map's data: the text of the locked window
    // repeats it.
    ASSERT_EQ(m->getLocation(survival).afterLevel, 2);
    tapFlag(survival);
    engine::Layer* window = topWindow();
    // With no window open the map itself is the top layer, so a different layer means that the tap
    // opened one.
    ASSERT_NE(window, m);
    EXPECT_EQ(window->getName(), "locked");
    EXPECT_EQ(textOf(window, "window/text"), "Opens after levels won: 2");
    pressBack();
    step(kSettle);
    EXPECT_EQ(topWindow(), m);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(MapTest, AStarLockedLocationUnlocksOnceForItsStarsAndRefusesWithTooFew)
{
    // The map is already open, so the setting and the progress are changed first and the flags are
    // then built again from both.
    Config::shared().set("useStarsForUnlock", "yes");
    UserData::shared().level_setCountPassed(3);
    MapLayer* m = map();
    m->activateLocations();
    // With three levels passed, indexes 0 to 2 are won and index 3 is the next to play, the one
    // that its stars can hold back.
    const int locked = 3;
    ASSERT_EQ(m->getLocation(locked).stars, 6);
    mlMenuItem* flag = m->getFlag(locked);
    ASSERT_TRUE(isFlagOf(flag, "map::flag_locked.png"));
    // A locked flag stands at a place of its own, posLock; unlocking moves it to pos, as checked
    // further down.
    EXPECT_EQ(flag->getPosition(), m->getLocation(locked).posLock);

    // Too few stars: the grey button, and the unlock spends nothing.
    ScoreCounter::shared().setMoney(kMoneyStars, 4, true);
    tapFlag(locked);
    engine::Layer* window = topWindow();
    ASSERT_EQ(window->getName(), MapLayer::kChooseName);
    EXPECT_EQ(textOf(window, "window/progress_text"), "4/6");
    EXPECT_FALSE(getNodeByPath(window, "window/menu/unlock")->isVisible());
    EXPECT_TRUE(getNodeByPath(window, "window/menu/unlock_gray")->isVisible());
    // The hidden button is bypassed here: the unlock itself has to compare 4 stars with the price
    // of 6 and refuse.
    m->cb_unlock();
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyStars), 4);
    EXPECT_TRUE(m->isStarLocked(locked));
    pressBack();
    step(kSettle);

    // Enough: a double tap unlocks once and spends the stars once.
    ScoreCounter::shared().setMoney(kMoneyStars, 9, true);
    tapFlag(locked);
    window = topWindow();
    ASSERT_TRUE(getNodeByPath(window, "window/menu/unlock")->isVisible());
    tapNode(window, "window/menu/unlock");
    // The second tap comes before the window gets its time to settle, so it meets an unlock that
    // is already under way or done.
    tapNode(window, "window/menu/unlock");
    step(kSettle);
    // 9 stars less the price of 6 leaves 3.
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyStars), 3);
    EXPECT_FALSE(m->isStarLocked(locked));
    EXPECT_TRUE(isFlagOf(m->getFlag(locked), "map::flag_next.png"));
    EXPECT_EQ(m->getFlag(locked)->getPosition(), m->getLocation(locked).pos);
    EXPECT_EQ(topWindow(), m);
    // Asking again for a location that is already open must not take stars either.
    m->cb_unlock();
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyStars), 3);
}

TEST_F(MapTest, ADragMovesTheMapWhichGlidesOnSlowerEveryFrameAndOpensNoFlag)
{
    MapLayer* m = map();
    engine::Node* node = m->getMapNode();
    const float before = node->getPositionX();
    const engine::Vec2 from = centreOf(m->getFlag(0));
    drag(from, from + engine::Vec2(-300, 0), 6);
    step();
    // At least 200 of the 300 units dragged must have reached the map.
    EXPECT_LT(node->getPositionX(), before - 200);
    EXPECT_EQ(topWindow(), m) << "a drag that began on a flag opens nothing";
    const float speed = m->getVelocity().length();
    // The glide must still be clearly moving, or the comparison of two frames' speeds below would
    // prove nothing.
    ASSERT_GT(speed, 1.f);
    step();
    // One frame multiplies the speed by kGlideDamping, so the glide fades out instead of stopping
    // at once.
    EXPECT_NEAR(m->getVelocity().length(), speed * MapLayer::kGlideDamping, 0.01f);
    step(600);
    // The squared length is compared: below 0.001 means a speed under about 0.032.
    EXPECT_LT(m->getVelocity().lengthSquared(), 0.001f);
    // Kept over the screen: the map's right edge never comes inside it.
    EXPECT_GE(boxOf(node).getMaxX(), engine::Director::getInstance()->getWinSize().width - 0.5f);
    // Dragging 5000 units to the right goes far past the map's left edge, which has to stop at the
    // screen's edge, x = 0.
    drag(centreOf(m->getFlag(m->getLocationsCount())), centreOf(m->getFlag(m->getLocationsCount())) + engine::Vec2(5000, 0), 4);
    step(600);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
}

TEST_F(MapTest, ASurvivalRunStartsFromItsScreenAndItsGoldReachesTheRecord)
{
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    tapNode(map(), "menu/survival");
    step(kSettle);
    auto* survival = top<SurvivalLayer>();
    ASSERT_NE(survival, nullptr);
    ASSERT_EQ(survival->getLevels().size(), 3u);
    EXPECT_NE(getNodeByPath(survival, "window/levels/1/menu/play"), nullptr);
    EXPECT_EQ(textOf(survival, "window/levels/2/menu/play/normal/cost"), "100");
    // The second level's price is more gold than the player has.
    ScoreCounter::shared().setMoney(kMoneyGold, 50, true);
    // The price is 100 and the player has 50, so the tap is refused with a message and the window
    // stays for the next try.
    tapNode(survival, "window/levels/2/menu/play");
    step(kSettle);
    EXPECT_EQ(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(survival->said(), "Not enough gold");

    tapNode(survival, "window/levels/1/menu/play");
    step();
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance()->getMode(), GameMode::survival);
    ASSERT_TRUE(stepUntil([] { return getGame() != nullptr; }, 600));
    // A few waves at speed; then the lives run out, unless the run is over by then.
    AutoPlayer::setNextSeed(5);
    IntrusivePtr<AutoPlayer> player = AutoPlayer::create(true, true, 20.f, false);
    player->joinBattle();
    // A result other than 0 marks the end of the run. A missing entry reads as 0, so it counts as
    // still running.
    auto over = [] { return UserData::shared().get("lastgameresult", 0) != 0; };
    // The result is ignored on purpose: after at most 1200 frames the run may or may not be over,
    // and both cases are handled below.
    stepUntil(over, 60 * 20);
    player->stop();
    // The lives are taken only from a run that is still going, after the player has stopped, so
    // the game itself brings the run to its end.
    if (!over())
        ScoreCounter::shared().setMoney(kMoneyLives, 0, false);
    ASSERT_TRUE(stepUntil(over, 600));
    step();
    const int gold = ScoreCounter::shared().getMoney(kMoneyGold);
    // The gold was set to 50 before the run, so anything above that was earned in it.
    EXPECT_GT(gold, 50) << "gold for the waves held";
    // The saved value has to match the counter, which shows that the gold reached the record and
    // not just the running game.
    EXPECT_EQ(savedValue("scores_1"), std::to_string(gold));
}

TEST_F(MapTest, SurvivalPlaceholdersNameLevelsOfTheListOnly)
{
    struct Case
    {
        const char* name;
        int level;
    };
    // Names count from 1 and indexes from 0, so with three levels "1" gives 0 and "3" gives 2.
    // Names out of range, without a number or empty give -1, and so does 99999999999, which is
    // beyond a 32-bit int.
    const Case cases[] = {{"1", 0}, {"3", 2}, {"0", -1}, {"4", -1}, {"-1", -1}, {"x", -1}, {"", -1},
                          {"99999999999", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SurvivalLayer::levelForPlaceholder(c.name, 3), c.level) << c.name;
}

TEST_F(MapTest, RatingPaysItsRewardOnceHoweverOftenItIsTapped)
{
    // Starting from no gold, the total at the end equals one award exactly if it was paid once.
    ScoreCounter::shared().setMoney(kMoneyGold, 0, true);
    // The pointer keeps the layer alive, so the second tap has a valid target even if the scene
    // has let it go.
    IntrusivePtr<RateMeLayer> rate = RateMeLayer::create();
    ASSERT_TRUE(rate);
    scene().pushLayer(rate.ptr(), true);
    step(kSettle);
    tapNode(rate.ptr(), "window/menu/rateme");
    step();
    tapNode(rate.ptr(), "window/menu/rateme");
    step(kSettle);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGold), RateMeLayer::kAward);
    EXPECT_TRUE(UserData::shared().get("award_for_rate", false));
    // Once the award is recorded, create() gives null, so there is no window to show again.
    EXPECT_FALSE(RateMeLayer::create()) << "not offered again";
}

TEST_F(MapTest, TheSecondLaunchWindowSwitchesToHardOnlyAfterAWin)
{
    // The setting is read after the map has opened, so changing it here is early enough for the
    // window that the tap brings up.
    Config::shared().set("launchversion", "2");
    tapFlag(0);
    auto* launch = top<LaunchLevelLayer2>();
    ASSERT_NE(launch, nullptr);
    // The lambda holds `launch` by reference, so after the pointer is set to the second window
    // below, the same checks apply to that one.
    auto shows = [&](GameMode mode)
    {
        EXPECT_EQ(launch->getMode(), mode);
        EXPECT_EQ(getNodeByPath(launch, "window/normal")->isVisible(), mode == GameMode::normal);
        EXPECT_EQ(getNodeByPath(launch, "window/hard")->isVisible(), mode == GameMode::hard);
    };
    shows(GameMode::normal);
    // Before a win the tap on the hard mode's button must change nothing.
    tapNode(launch, "window/menu/mode_hard");
    step();
    shows(GameMode::normal);
    pressBack();
    step(kSettle);

    // The first window was closed above; the new progress reaches the flags through
    // activateLocations(), and a new window is opened on it.
    UserData::shared().level_setCountPassed(1);
    map()->activateLocations();
    tapFlag(0);
    launch = top<LaunchLevelLayer2>();
    ASSERT_NE(launch, nullptr);
    tapNode(launch, "window/menu/mode_hard");
    step();
    shows(GameMode::hard);
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    tapNode(launch, "window/hard/menu/play");
    step();
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance()->getMode(), GameMode::hard);
}

TEST_F(MapTest, TheArenaFlagAfterTwoWinsStartsASurvivalRunOnItsLevelsMap)
{
    UserData::shared().level_setCountPassed(2);
    MapLayer* m = map();
    m->activateLocations();
    // The arena comes after the campaign's locations: with indexes 0 to count - 1 taken, its own
    // is the count.
    const int arena = m->getLocationsCount();
    tapFlag(arena);
    auto* launch = top<LaunchLevelLayer2>();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->getMode(), GameMode::survival);
    ScoreCounter::shared().setMoney(kMoneyFuel, 5, true);
    tapNode(launch, "window/menu/play");
    step();
    ASSERT_NE(LoadLevelScene::getInstance(), nullptr);
    EXPECT_EQ(LoadLevelScene::getInstance()->getMode(), GameMode::survival);
    // The level comes from the location's data and not from the flag's index, which lies past the
    // campaign's levels.
    EXPECT_EQ(LoadLevelScene::getInstance()->getLevelIndex(), m->getLocation(arena).level);
}

TEST_F(MapTest, TheBackKeyReturnsToTheTitle)
{
    pressBack();
    step(kSettle);
    // The map's scene is gone and the title, which stayed beneath it, is the one left.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(scene().getName(), "MainGS");
}

}  // namespace
}  // namespace td::test
