// The battle's event kinds on a small board: a straight road from (0, 500) to (1000, 500).
#include <cmath>
#include <map>

#include "game/events/EventAreaDamage.h"
#include "game/events/EventCreateEffect.h"
#include "game/events/EventCreateUnit.h"
#include "game/events/EventCreateUnitReverseRoute.h"
#include "game/events/EventDestroyTarget.h"
#include "game/events/EventHeroMoveTo.h"
#include "game/events/EventRateTowers.h"
#include "game/unit/Hero.h"
#include "support/ScoreCounter.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Runs battle events against units on a live board and checks what changes: units created, health
// taken, gears paid, tower delays, hero orders. The fixture writes settings, unit files and a
// one-road level before it starts the battle, so a test begins on a running board. A test usually
// places a holder unit, builds an event from text parameters and applies it to that holder.
// Immediate effects are read straight after the call, while movement and removal need run() first.
const float kPi = 3.14159265f;

class EventsGameTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        config("useHero", "yes");
        config("minLevelHero", "0");
        config("heroesCount", "1");
        // No paratrooper is listed here, and the lifetime test depends on that to measure the
        // event's own lifetime.
        write("ini/skills.xml", R"(<skills distance_to_road="60"/>)");
        writeCreep("boss", 500, 40, R"(radius="100")", R"(damage="30")");
        writeCreep("imp", 100, 40);
        writeCreep("bat", 100, 40);
        writeUnit("soldier", R"(unittype="desant" health="50" velocity="60" radius="80" handradius="30")",
                  creepMachine("<state_death duration=\"0.5\"/>", "stop"));
        writeTower("gun", 1, 200, 10);
        writeHero();
        // The wave list is empty, so the creeps on the board are the ones a test or an event
        // makes.
        writeLevel(R"(<normal startscore="0" healths="10"/><routes><route name="0" type="earth"><main>
            <point x="0" y="500"/><point x="250" y="500"/><point x="500" y="500"/><point x="750" y="500"/>
            <point x="1000" y="500"/></main></route></routes><waves/>)");
        startBattle();
    }

    void writeHero() const
    {
        write("ini/units/hero/hero1.xml",
              R"(<unit name="hero1" unittype="hero" health="200" velocity="100" radius="100" handradius="30"
                 turnonattack="no">)" +
                  creepMachine("<state_death duration=\"10\"/>", "stop") + "</unit>");
    }

    // A boss walking the road, half-way along it, worth 17 and made 1.5 times as strong by its wave.
    Unit* walkingBoss()
    {
        board().createCreep("boss", RouteSubType::main, 0, 17, 1.5f);
        Unit* boss = board().getUnits().back().ptr();
        // Stops on the first 0.1 second step that reaches 500, so the boss may stand slightly past
        // it. Tests therefore compare with the boss's own position, not with 500.
        while (boss->getPositionX() < 500)
            run(0.1f);
        return boss;
    }

    template <class Event>
    static IntrusivePtr<Event> event(const std::map<std::string, std::string>& params)
    {
        IntrusivePtr<Event> made = Event::create();
        // The map hands the parameters over sorted by name, not as a test writes them: radius is
        // set before units. An event made here must not depend on their order.
        for (const auto& [name, value] : params)
            made->setParam(name, value);
        return made;
    }

    int unitsNamed(const std::string& name) const
    {
        int count = 0;
        for (const IntrusivePtr<Unit>& unit : const_cast<EventsGameTest*>(this)->board().getUnits())
            count += unit->getName() == name && unit->getCurrentHealth() > 0 ? 1 : 0;
        return count;
    }
};

TEST_F(EventsGameTest, ABossSplitsIntoThreeCreepsAroundItThatWalkOnWithItsBountyAndStrength)
{
    Unit* boss = walkingBoss();
    const auto split = event<EventCreateUnit>({{"units", "imp,imp,bat"}, {"radius", "40"}});
    const std::vector<IntrusivePtr<Unit>> made = split->createUnits(boss);

    ASSERT_EQ(made.size(), 3u);
    std::vector<float> angles;
    for (const IntrusivePtr<Unit>& creep : made)
    {
        const engine::Point offset = creep->getPosition() - boss->getPosition();
        EXPECT_NEAR(offset.length(), 40, 0.01f);
        angles.push_back(std::atan2(offset.y, offset.x));
        // The 17 and the 1.5 were given to the boss in walkingBoss(), so the new creeps take them
        // from the holder.
        EXPECT_EQ(creep->getCost(), 17u);
        EXPECT_FLOAT_EQ(creep->getRate(), 1.5f);
        EXPECT_EQ(creep->getMover().getRouteCurrentSegment(), boss->getMover().getRouteCurrentSegment());
    }
    EXPECT_EQ(made[2]->getName(), "bat");
    for (size_t i = 0; i < 3; ++i)
    {
        // The angles come from atan2 and jump at half a turn, so the difference is brought back
        // into that range. For angles 0, 2π/3 and -2π/3 the second pair gives -4π/3, which becomes
        // 2π/3. The index wraps to pair the last creep with the first, and fabs accepts either
        // direction round the circle.
        const float apart = std::remainder(angles[(i + 1) % 3] - angles[i], 2 * kPi);
        EXPECT_NEAR(std::fabs(apart), 2 * kPi / 3, 0.01f);
    }
    const float before = made[0]->getPositionX();
    run(1);
    EXPECT_GT(made[0]->getPositionX(), before + 20);
}

TEST_F(EventsGameTest, OneNameWithoutARadiusStandsOnTheHolder)
{
    Unit* boss = walkingBoss();
    const auto one = event<EventCreateUnit>({{"units", "imp"}});
    const std::vector<IntrusivePtr<Unit>> made = one->createUnits(boss);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getPosition(), boss->getPosition());
}

TEST_F(EventsGameTest, AParatrooperTheSkillsFileDoesNotListLivesTheEventsLifetime)
{
    Unit* boss = walkingBoss();
    const auto drop = event<EventCreateUnit>({{"units", "soldier"}, {"unittype", "desant"}});
    const std::vector<IntrusivePtr<Unit>> made = drop->createUnits(boss);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getType(), UnitType::desant);
    // The lifetime goes on counting on a finished board. It is 30 seconds: at 29.9 the soldier
    // still lives, and 0.2 more makes 30.1.
    board().finishGame();
    run(29.9f);
    EXPECT_TRUE(board().isLiving(made[0].ptr()));
    run(0.2f);
    EXPECT_FALSE(board().isLiving(made[0].ptr()));
}

TEST_F(EventsGameTest, NamesTheBoardCannotBuildAreSkipped)
{
    Unit* boss = walkingBoss();
    // No unit file is written for ghost. Its name leaves no null entry in the result, which holds
    // the imp alone.
    const auto split = event<EventCreateUnit>({{"units", "imp,ghost"}, {"radius", "30"}});
    const std::vector<IntrusivePtr<Unit>> made = split->createUnits(boss);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getName(), "imp");
}

TEST_F(EventsGameTest, SummonedUnitsSentBackWalkTheRoadBackwards)
{
    struct Case
    {
        const char* fullRoute;
        float startX;
    };
    // A plain return starts the imp at its holder, x 500; a full route starts it at the road's far
    // end, x 1000. Both rounds share one board, so the imp is taken from the end of the unit list.
    for (const Case& test : {Case{"no", 500}, Case{"yes", 1000}})
    {
        Unit* boss = spawnCreep("boss", {500, 500});
        const auto back =
            event<EventCreateUnitReverseRoute>({{"units", "imp"}, {"runfullroute", test.fullRoute}});
        back->execute(boss);
        Unit* imp = board().getUnits().back().ptr();
        ASSERT_EQ(imp->getName(), "imp");
        EXPECT_FLOAT_EQ(imp->getPositionX(), test.startX) << test.fullRoute;
        run(1);
        EXPECT_LT(imp->getPositionX(), test.startX - 20) << test.fullRoute;
    }
}

TEST_F(EventsGameTest, ABlastAsACreepHitsHeroesAndParatroopersButNoCreeps)
{
    // From the boss the hero is about 28 away, the imp 30, the soldier 40 and the far soldier 200.
    // A radius of 100 rules out just the far soldier; the imp is spared because the blast counts
    // as a creep's.
    Unit* boss = spawnCreep("boss", {500, 500});
    Unit* imp = spawnCreep("imp", {530, 500});
    Unit* soldier = board().createActiveSkillUnit("soldier", {460, 500}, 0, 1);
    Unit* hero = board().createHero(0, {520, 520}, -1, {});
    Unit* farSoldier = board().createActiveSkillUnit("soldier", {700, 500}, 0, 1);
    ASSERT_TRUE(soldier && hero && farSoldier);
    const float heroHealth = hero->getCurrentHealth();
    const float soldierHealth = soldier->getCurrentHealth();

    event<EventAreaDamage>({{"radius", "100"}, {"asunittype", "creep"}})->execute(boss);

    EXPECT_LT(hero->getCurrentHealth(), heroHealth);
    EXPECT_LT(soldier->getCurrentHealth(), soldierHealth);
    EXPECT_FLOAT_EQ(farSoldier->getCurrentHealth(), soldierHealth);
    EXPECT_FLOAT_EQ(imp->getCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(boss->getRadius(), 100);
    EXPECT_EQ(boss->getType(), UnitType::creep);
}

TEST_F(EventsGameTest, RemovalTakesTheFirstAllowedUnitsInBoardOrderAndPaysForEach)
{
    // The bat is nearest to the holder but its name is not allowed. With a count of 2 the two imps
    // spawned first go, and at 5 gears each they pay 10.
    Unit* holder = spawnCreep("boss", {500, 500});
    Unit* bat = spawnCreep("bat", {510, 500});
    Unit* first = spawnCreep("imp", {520, 500});
    Unit* second = spawnCreep("imp", {480, 500});
    Unit* third = spawnCreep("imp", {540, 500});
    const int money = ScoreCounter::shared().getMoney(kMoneyGear);

    event<EventDestroyTarget>({{"allowunits", "imp"}, {"count", "2"}, {"gears", "5"}, {"radius", "100"}})
        ->execute(holder);

    EXPECT_EQ(first->getCurrentHealth(), 0);
    EXPECT_EQ(second->getCurrentHealth(), 0);
    EXPECT_GT(third->getCurrentHealth(), 0);
    EXPECT_GT(bat->getCurrentHealth(), 0);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGear), money + 10);
    // Health is already zero when execute() returns; leaving the board is checked after an update.
    // The removal pays gears but is not booked as a kill.
    run(0.1f);
    EXPECT_FALSE(board().isLiving(first));
    EXPECT_EQ(board().getFinishParams().kills, 0);
}

TEST_F(EventsGameTest, ACreepSlowsTheTowersAroundItAndTheInversionUndoesIt)
{
    Unit* creep = spawnCreep("boss", {500, 500});
    Unit* near = spawnTower("gun", {550, 560});
    Unit* far = spawnTower("gun", {900, 700});
    near->setFireReadyDelay(0.4f);
    far->setFireReadyDelay(0.4f);
    struct Case
    {
        const char* inverted;
        float delay;
    };
    // 0.4 times 2 gives 0.8, the inversion divides it back to 0.4, and a second inversion goes on
    // to 0.2. The event does not stop at the starting delay, so one inversion undoes exactly one
    // plain run.
    for (const Case& step : {Case{"no", 0.8f}, Case{"yes", 0.4f}, Case{"yes", 0.2f}})
    {
        event<EventRateTowers>(
            {{"property", "rate"}, {"rate", "2"}, {"radius", "150"}, {"inverted", step.inverted}})
            ->execute(creep);
        EXPECT_FLOAT_EQ(near->getFireReadyDelay(), step.delay) << step.inverted;
        EXPECT_FLOAT_EQ(far->getFireReadyDelay(), 0.4f);
    }
    event<EventRateTowers>({{"property", "speed"}, {"rate", "2"}, {"radius", "150"}})->execute(creep);
    EXPECT_FLOAT_EQ(near->getFireReadyDelay(), 0.2f);
}

TEST_F(EventsGameTest, AHeroOrderReachesTheNamedHeroOnly)
{
    auto* hero = dynamic_cast<Hero*>(board().createHero(0, {300, 500}, -1, {}));
    ASSERT_NE(hero, nullptr);
    run(0.5f);
    NodeExt* level = layer().getEventContext();
    event<EventHeroMoveTo>({{"target", "hero2"}, {"to", "700x500"}})->execute(level);
    EXPECT_EQ(hero->getBasePosition(), engine::Point(300, 500));
    event<EventHeroMoveTo>({{"hero", "hero1"}, {"to", "700x500"}})->execute(level);
    // The text 700x500 is read as the point (700, 500). The base position changes with the order
    // itself, before the hero has had time to walk.
    EXPECT_EQ(hero->getBasePosition(), engine::Point(700, 500));
}

TEST_F(EventsGameTest, AVisualOnAUnitIsShownByItsLayer)
{
    Unit* boss = spawnCreep("boss", {500, 500});
    const int before = layer().calls().effects;
    event<EventCreateEffect>({{"description", "flash"}})->execute(boss);
    EXPECT_EQ(layer().calls().effects, before + 1);
}

TEST_F(EventsGameTest, EveryKindIsBookedWithTheFactory)
{
    // These are the factory's lookup keys, so the spelling has to match exactly, herotestsrive
    // included.
    for (const char* key : {"createunit", "createunit_reverseroute", "areadamage", "createeffect", "destroytarget",
                            "ratetowers", "heromove", "herotestsrive"})
        EXPECT_TRUE(EventBase::create(key)) << key;
}

}  // namespace
}  // namespace td::test
