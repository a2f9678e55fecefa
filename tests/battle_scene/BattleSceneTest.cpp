// The battle launched from the title through the loading scene, what the battle scene is made of, and
// the rules of its parts: which place or unit a tap picks, the hero button, the bonus box's item names,
// the loading scene's unit list and the duel bot's name.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "game/unit/Bullet.h"
#include "game/unit/HeroExp.h"
#include "ml/ImageManager.h"
#include "ml/Config.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"
#include "scenes/gamegs/BoxMenu.h"
#include "scenes/gamegs/HeroIcon.h"
#include "scenes/gamegs/HeroTestDrive.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/MenuItemCooldown.h"
#include "scenes/gamegs/WaveIcon.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// Each test starts in a fresh battle on level 0, already taking normal touches, so the numbers
// expected below belong to that level's data.
class BattleSceneTest : public BattleLaunch
{
protected:
    void SetUp() override
    {
        BattleLaunch::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use battle() and layer() without checking for a scene first.
        ASSERT_TRUE(launchBattle(0));
    }
};

// Walks the result of a launch from the outside in: the scene names, the loading scene left
// behind, then the node tree of the layer and the parts of the interface. The unit names, the
// count of places and the single wave icon mirror level 0 and change with its map file.
TEST_F(BattleSceneTest, TheMapLaunchesTheBattleThroughTheLoadingScene)
{
    EXPECT_EQ(battle().getName(), "gameScene");
    EXPECT_EQ(layer().getName(), "gamelayer");
    EXPECT_EQ(battle().getMainLayer(), &layer());
    LoadLevelScene* loading = LoadLevelScene::getInstance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isReturned());
    // The title, the map, the loading scene and the battle.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 4u);
    // The loading scene read the level's waves and loaded the battle's sheets.
    EXPECT_EQ(loading->getUnitNames(), (std::set<std::string>{"infantry", "mech", "plane", "scout"}));
    ASSERT_TRUE(loading->getResourceGroups().count("game"));
    for (const char* frame :
         {"units::creep_infantry_walk01.png", "units::splash1_0001.png", "interface::box_button.png",
          "buttoln_skills::button_airstike_animation1_0001.png"})
        EXPECT_NE(ImageManager::shared().spriteFrame(frame), nullptr) << frame;
    EXPECT_TRUE(loading->getLoader()->isFinished());

    EXPECT_EQ(layer().getMainLayer()->getName(), "mainlayer");
    // Objects and background share one parent, so moving that parent moves both together and map
    // points keep matching the picture.
    EXPECT_EQ(layer().getObjectsNode()->getParent(), layer().getMainLayer());
    EXPECT_EQ(layer().getBackground()->getParent(), layer().getMainLayer());
    EXPECT_EQ(layer().getMapSize(), board().getBoardSize());
    EXPECT_EQ(layer().getTowerPlaces().size(), 11u);
    EXPECT_EQ(layer().getTowerPlaces().front()->getParent(), layer().getObjectsNode());
    for (const char* name : {"menucreatetower", "menutower", "menudig"})
        EXPECT_NE(interface().getChildByName(name), nullptr) << name;
    EXPECT_NE(battle().getScoreNode(), nullptr);
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_normal);
    // The skills charge from the start; the wave's icon waits at the start of the road.
    EXPECT_TRUE(interface().getSkillButton(GameInterface::skill_desant)->isRunning());
    ASSERT_EQ(interface().getWaveIcons().size(), 1u);
}

// Map y grows upwards, so the creep at y 200 is nearer the viewer than the one at y 400 and needs
// the greater z order. Tower places must lie below even the farther creep, or they would be drawn
// over units.
TEST_F(BattleSceneTest, ObjectsStandInFrontOfWhatIsHigherOnTheMap)
{
    Unit* low = board().createCreep("infantry", {engine::Point(300, 200)}, engine::Point(300, 200));
    Unit* high = board().createCreep("infantry", {engine::Point(300, 400)}, engine::Point(300, 400));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // The orders are compared only after a frame has run with both creeps on the board.
    step();
    EXPECT_GT(low->getLocalZOrder(), high->getLocalZOrder());
    for (const IntrusivePtr<TowerPlace>& place : layer().getTowerPlaces())
        EXPECT_LT(place->getLocalZOrder(), high->getLocalZOrder());
}

// One tap on the line y = 620, which both added places share, so only x decides the distance.
struct PlaceCase
{
    float x;
    int expected;  // 0 the first place, 1 the second, -1 none
};

TEST_F(BattleSceneTest, ATapPicksTheNearestPlaceAndOnATieTheOneAddedFirst)
{
    // The places stand 80 apart, which makes x = 1040 the exact middle and the tie.
    BoardTowerPlace* first = layer().addTowerPlace(TowerPlaseDef{engine::Point(1000, 620)});
    BoardTowerPlace* second = layer().addTowerPlace(TowerPlaseDef{engine::Point(1080, 620)});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Where a place already answers a tap no other is added.
    const size_t count = layer().getTowerPlaces().size();
    // This point is 10 from the first place, so the layer refuses it with null and its list must
    // not grow.
    EXPECT_EQ(layer().addTowerPlace(TowerPlaseDef{engine::Point(1010, 620)}), nullptr);
    EXPECT_EQ(layer().getTowerPlaces().size(), count);
    // Distances to the two places: 1030 gives 30 and 50, 1040 gives 40 and 40, 1050 gives 50 and
    // 30. At 1200 the nearer one is 120 away, beyond the reach of a tap.
    const PlaceCase cases[] = {{1030, 0}, {1040, 0}, {1050, 1}, {1200, -1}};
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        BoardTowerPlace* expected = c.expected == 0 ? first : c.expected == 1 ? second : nullptr;
        EXPECT_EQ(layer().getTowerPlaceInLocation(engine::Point(c.x, 620)), expected);
    }
}

// The nearest unit is chosen first and its kind judged afterwards: a bullet in front hides the
// creep behind it instead of passing the tap on.
TEST_F(BattleSceneTest, ATapWhoseNearestUnitIsABulletPicksNothing)
{
    const engine::Point at(620, 560);
    Unit* creep = board().createCreep("infantry", {at}, at + engine::Point(30, 0));
    ASSERT_NE(creep, nullptr);
    step();
    // Proves that the creep, placed 30 from the tap, is within reach by itself, so the null after
    // the shell is added can only come from the shell.
    EXPECT_EQ(layer().getObjectInLocation(at), creep);
    IntrusivePtr<Bullet> shell = Bullet::create(
        &board(), engine::FileUtils::getInstance()->fullPathForFilename("ini/units/bullets/cannon_shell.xml"),
        creep, creep, 0.f, at + engine::Point(5, 0));
    ASSERT_TRUE(shell);
    // The shell, 5 from the tap, competes for it only once it is among the board's units.
    board().addUnit(shell);
    EXPECT_EQ(layer().getObjectInLocation(at), nullptr);
    EXPECT_EQ(layer().getObjectInLocation(at + engine::Point(200, 0)), nullptr);
}

TEST_F(BattleSceneTest, AWaveIconOfARoadThatStartsOffScreenWaitsAtTheEdgeAndPointsOut)
{
    WaveIcon* icon = interface().getWaveIcons().front();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Point road = screenOf(icon->getMapPosition());
    // A precondition of the test: if the road began inside the margin, the icon would have no need
    // to be held at the edge and the checks below would prove nothing.
    ASSERT_LT(road.x, WaveIcon::kMarginX);
    // Only x is pinned exactly; y may follow the road as long as it stays within the vertical
    // margins.
    EXPECT_FLOAT_EQ(icon->getPosition().x, WaveIcon::kMarginX);
    EXPECT_GE(icon->getPosition().y, WaveIcon::kMarginY);
    EXPECT_LE(icon->getPosition().y, visible.height - WaveIcon::kMarginY);
    EXPECT_TRUE(icon->getArrow()->isVisible());
    // The arrow, drawn pointing right, is turned towards the road's start to the left.
    EXPECT_GT(std::abs(icon->getArrow()->getRotation()), 90.f);
}

// The lent level must show in the driver and the wave strength while the hero's own experience, in
// memory and in the record, stays at 5.
TEST_F(BattleSceneTest, ATestDriveLendsTheHeroItsHighLevelForOneBattleAndKeepsNothing)
{
    HeroExp& experience = HeroExp::shared();
    experience.setEXP("hero2", 5, false);
    // Taken before the drive starts, so the expected strength is relative to the level's own: a
    // rate of 0.75 would become 0.9.
    const float rate = board().getWaveGenerator().getUnitsRate();
    IntrusivePtr<HeroTestDriveLayer> offer = HeroTestDriveLayer::create(&battle(), "hero2", false);
    ASSERT_TRUE(offer);
    battle().pushLayer(offer.ptr(), true);
    step(kSettle);
    tapNode(offer.ptr(), "window/menu/try");
    step();
    HeroTestDriver* driver = HeroTestDriver_getInstance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getParent(), &battle());
    EXPECT_EQ(offer->getParent(), nullptr);
    // heroesOnLevel is static and outlives the battle, so a lent hero left in it would reach the
    // battles after this one.
    EXPECT_TRUE(GameBoard::heroesOnLevel.empty());
    EXPECT_FLOAT_EQ(experience.getEXP("hero2"), 5);
    EXPECT_FLOAT_EQ(board().getWaveGenerator().getUnitsRate(), rate * 1.2f);
    // Dropping the singleton makes the next read come from a new instance. The default of -1 tells
    // a missing entry from the stored 5.
    Singlton<UserData>::reset();
    EXPECT_FLOAT_EQ(UserData::shared().get("hero_exphero2", -1.f), 5);
    // The battle's statistics end the drive.
    HeroTestDriveLayer::onLevelStatisticLayerDidShowed(&battle(), false);
    EXPECT_EQ(HeroTestDriver_getInstance(), nullptr);
}

// The proving ground, where heroes may fight; the test-drive queue holds "hero2".
class HeroTestDriveOfferTest : public BattleLaunch
{
protected:
    // Built on BattleLaunch directly, because BattleSceneTest would already have launched level 0.
    void SetUp() override
    {
        BattleLaunch::SetUp();
        ASSERT_TRUE(launchBattle(3));
    }
};

// Follows one offer from the queue to the replay. Making the offer spends the queue entry and
// marks the hero in the record, even before the player answers.
TEST_F(HeroTestDriveOfferTest, ALostBattleOffersTheNextHeroOnceAndTryingReplaysTheLevelWithIt)
{
    ASSERT_EQ(HeroExp::shared().getHeroOnTestDrive(), "hero2");
    // Fuel and restarts are read before the offer, so the replay can be shown to count as a
    // restart without being paid for.
    const int fuel = ScoreCounter::shared().getMoney(kMoneyFuel);
    const int restarts = battle().getRestartCounter();
    ASSERT_TRUE(HeroTestDriveLayer::didLaunched(&battle()));
    auto* offer = topWindowAs<HeroTestDriveLayer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(UserData::shared().get("HeroTestDriveCountLaunchedhero2", false));
    EXPECT_TRUE(HeroExp::shared().getHeroOnTestDrive().empty());
    // The queue is spent: the next lost battle offers nothing.
    EXPECT_FALSE(HeroTestDriveLayer::didLaunched(&battle()));
    step(kSettle);

    tapNode(offer, "window/menu/try");
    step();
    EXPECT_EQ(battle().getRestartCounter(), restarts + 1);
    ASSERT_EQ(board().getHeroes().size(), 1u);
    EXPECT_EQ(board().getHeroes().front()->getName(), "hero2");
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyFuel), fuel) << "the replay of a test drive costs no fuel";
    // The test drive's creeps are a fifth stronger than the level's own (its waves start at 0.75).
    EXPECT_FLOAT_EQ(board().getWaveGenerator().getUnitsRate(), 0.75f * 1.2f);
    ASSERT_NE(HeroTestDriver_getInstance(), nullptr);
    EXPECT_EQ(HeroTestDriver_getInstance()->getParent(), &battle());
}

// A hero's button on a unit of the hero kind that is not on the board.
class HeroButtonTest : public BattleSceneTest
{
protected:
    // The battle has to exist first, since the unit is created for its board. The order after that
    // is unit, configuration, button, and last the link between button and hero.
    void SetUp() override
    {
        BattleSceneTest::SetUp();
        // An infantry unit serves as the hero; the type set below is what makes it one.
        hero = Unit::create(&board(), "ini/units", "infantry.xml");
        ASSERT_TRUE(hero);
        hero->setType(UnitType::hero);
        // The game that offers dialogs offers the resurrection for gold.
        Config::shared().set("useDialogs", "yes");
        // The callback does nothing, as the tests call the button's methods directly instead of
        // tapping it.
        button = HeroIcon::create("hero1", "ini/gamescene/heroicon.xml", [](engine::Ref*) {});
        ASSERT_TRUE(button);
        button->setHero(hero);
    }

    // Brings the unit to its death state by hand, since it is not on the board. The button is told
    // last: it goes by the hero's state as well as the health, and zero health alone would leave
    // it enabled.
    void kill()
    {
        hero->setCurrentHealth(0);
        hero->stop();
        hero->die();
        ASSERT_TRUE(hero->isState(MachineUnit::state_death));
        button->listenHeroHealth(0, 100);
    }

    // The unit is not on the board, so the fixture holds its own reference. Members are destroyed
    // in reverse order, so the button lets go before this pointer does.
    IntrusivePtr<Unit> hero;
    IntrusivePtr<HeroIcon> button;
};

TEST_F(HeroButtonTest, ShowsTheHealthAndIsEnabledWhileTheHeroLives)
{
    ASSERT_NE(button->getHealthBar(), nullptr);
    // 30 of 120 is 25 percent.
    button->listenHeroHealth(30, 120);
    EXPECT_FLOAT_EQ(button->getHealthBar()->getPercentage(), 25.f);
    // At no health but not dying yet, the button stays.
    button->listenHeroHealth(0, 120);
    EXPECT_TRUE(button->isEnabled());
    kill();
    EXPECT_FALSE(button->isEnabled());
    ASSERT_NE(button->getNormalImage(), nullptr);
    // About half of the full 255, so the dead hero's picture looks dimmed.
    EXPECT_EQ(button->getNormalImage()->getOpacity(), 128);
    // The offer to raise it at once shows its price.
    ASSERT_TRUE(getNodeByPath(button.ptr(), "resurrectionmenu")->isVisible());
    auto* cost = dynamic_cast<Text*>(getNodeByPath(button.ptr(), "resurrectionmenu/resurrect/resurrectioncost"));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), std::to_string(HeroExp::shared().getCostResurrection()));
}

// The hero's state and the gold at hand, with the outcome expected of them.
struct ResurrectCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool dead;
    int gold;
    bool rises;
};

class ResurrectionTest : public HeroButtonTest, public testing::WithParamInterface<ResurrectCase>
{
};

// A refusal must leave both the gold and the hero's state timer as they were; a purchase takes
// exactly the price. With a price of 50, a dead hero and 80 gold, 30 would remain.
TEST_P(ResurrectionTest, GoldBuysBackOnlyADeadHeroAndOnlyWhenItCoversThePrice)
{
    const ResurrectCase& c = GetParam();
    const int price = HeroExp::shared().getCostResurrection();
    // A free resurrection would make the cases without enough gold meaningless. The values 80 and
    // 10 further need a price above 10 and at most 80.
    ASSERT_GT(price, 0);
    if (c.dead)
        kill();
    ScoreCounter::shared().setMoney(kMoneyGold, c.gold, false);
    const float timer = hero->getStateTimer();
    EXPECT_EQ(button->resurrect(true), c.rises);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGold), c.rises ? c.gold - price : c.gold);
    if (c.dead)
    {
        // Rising sets the timer to zero. After a refusal it may be zero only if it already was,
        // which the second half of the condition allows for.
        EXPECT_EQ(hero->getStateTimer() == 0, c.rises || timer == 0);
    }
}

// The living hero has enough gold, so its refusal can come only from being alive.
INSTANTIATE_TEST_SUITE_P(Heroes, ResurrectionTest,
                         testing::Values(ResurrectCase{"deadWithGold", true, 80, true},
                                         ResurrectCase{"deadWithoutGold", true, 10, false},
                                         ResurrectCase{"aliveWithGold", false, 80, false}),
                         [](const testing::TestParamInfo<ResurrectCase>& info)
                         { return std::string(info.param.name); });

// A box description and the names expected from it, where position 0 stands for item number 1.
struct ItemsCase
{
    const char* xml;
    std::vector<std::string> names;
};

// The list has one slot for each child element, and the number n puts a name into slot n - 1
// whatever the order in the file. A slot nobody claims stays an empty string, so the later items
// keep their places.
TEST(BoxMenuItems, TheItemsStandByTheirNumbersAndABadNumberLeavesTheItemOut)
{
    // In turn: numbers out of file order, a missing number, a number beyond the two slots, a
    // number already taken, where the first item keeps the slot, and a box without items.
    const ItemsCase cases[] = {
        {R"(<b><c default="3"/><a default="1"/><b default="2"/></b>)", {"a", "b", "c"}},
        {R"(<b><a default="1"/><x/><c default="3"/></b>)", {"a", "", "c"}},
        {R"(<b><a default="1"/><x default="9"/></b>)", {"a", ""}},
        {R"(<b><a default="1"/><x default="1"/></b>)", {"a", ""}},
        {R"(<b/>)", {}},
    };
    for (const ItemsCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        EXPECT_EQ(BoxMenu::readItemNames(doc.document_element(), "test"), c.names);
    }
}

// Names come from a wave's defaultname and from its creeps' own names, gathered in a set, so
// repeats collapse. A creep without a name adds nothing new, and each mode reads only its own
// waves element.
TEST(LoadingScene, TheLevelsUnitsAreTheNamesOfTheWavesOfItsMode)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<map>
        <waves><wave defaultname="infantry" count="3"/><wave defaultname="scout"><creep name="tank"/><creep/></wave></waves>
        <waves_hard><wave defaultname="mech"/></waves_hard>
        <waves_survival><wave><creep name="plane"/></wave></waves_survival></map>)"));
    const pugi::xml_node map = doc.document_element();
    EXPECT_EQ(LoadLevelScene::levelUnitNames(map, GameMode::normal),
              (std::set<std::string>{"infantry", "scout", "tank"}));
    EXPECT_EQ(LoadLevelScene::levelUnitNames(map, GameMode::hard), std::set<std::string>{"mech"});
    // This wave has no defaultname, and no empty name may slip into the set in its place.
    EXPECT_EQ(LoadLevelScene::levelUnitNames(map, GameMode::survival), std::set<std::string>{"plane"});
}

// A bot description with the name it must give and the inclusive bounds of the score.
struct BotCase
{
    const char* xml;
    const char* name;
    int minScore;
    int maxScore;
};

// The scatter is a percentage of the player's score: 10 on 1000 allows 900 to 1100, and without it
// the score is exactly 1000. A lone first name stands without a trailing space, and the default
// name is used when both lists give nothing.
TEST(LoadingScene, ABotGetsANameFromTheListsOrTheDefaultAndAScoreNearThePlayers)
{
    const BotCase cases[] = {
        {R"(<bots><names><first><n value="Anna"/></first><last><n value="Berg"/></last></names></bots>
            <rating scatter="10"/>)",
         "Anna Berg", 900, 1100},
        {R"(<bots><names><first/><last/></names></bots>)", LoadLevelScene::kDefaultBotName, 1000, 1000},
        {R"(<bots/>)", LoadLevelScene::kDefaultBotName, 1000, 1000},
        {R"(<bots><names><first><n value="Olga"/></first></names></bots>)", "Olga", 1000, 1000},
        // "rating" counts only beside the root element.
        {R"(<bots><rating scatter="50"/></bots>)", LoadLevelScene::kDefaultBotName, 1000, 1000},
    };
    // The fixed seed makes every run repeat the same draws. The cases share one generator, so
    // adding or moving a case changes the draws of those after it.
    engine::Random48 random(5);
    for (const BotCase& c : cases)
    {
        SCOPED_TRACE(c.xml);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        // Scores are random within their bounds, so each case is drawn 20 times to give a stray
        // value a chance to show.
        for (int i = 0; i < 20; ++i)
        {
            // The whole document is passed, not its root element, because the rating is looked up
            // beside the root.
            const LoadLevelScene::BotInfo bot = LoadLevelScene::generateBotInfo(doc, 1000, random);
            EXPECT_EQ(bot.name, c.name);
            EXPECT_GE(bot.score, c.minScore);
            EXPECT_LE(bot.score, c.maxScore);
        }
    }
}

}  // namespace
}  // namespace td::test
