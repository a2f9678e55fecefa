// Target choice: the admission tests, the order of the choice (also through the grid), sector hits.
#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "game/EllipseRange.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// A point at distance d from the centre in the direction of `degrees` (clockwise, as the game counts).
engine::Point towards(const engine::Point& centre, float degrees, float d)
{
    // The y part is subtracted, so 90 degrees points to smaller y: from (500, 500) at distance 100
    // it gives (500, 400).
    const float radians = degrees * 3.14159265f / 180.f;
    return centre + engine::Point(d * std::cos(radians), -d * std::sin(radians));
}

// Units come in two forms here: made() leaves them off the board for direct questions about one
// pair, added() puts them into the list from which the board chooses. Targets are compared as
// ordered lists, because the order of the choice is part of the rule.
class TargetingTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Walkers that are past their entry, on the ground and in the sky.
        writeUnit("walker", R"(unittype="creep" health="10" velocity="0")", creepMachine("", "move"));
        writeUnit("flyer", R"(unittype="creep" unitlayer="sky" health="10" velocity="0")",
                  creepMachine("", "move"));
        // The five seconds of the enter state keep this creep entering for as long as the tests
        // look at it.
        writeUnit("newcomer", R"(unittype="creep" health="10" velocity="0")",
                  creepMachine("<state_enter duration=\"5\"/>"));
        writeUnit("soldier", R"(unittype="desant" health="10")", creepMachine("", "move"));
        writeTower("gun", 1, 60, 10);
        startEmptyBoard();
    }

    IntrusivePtr<Unit> made(const std::string& name, const engine::Point& at)
    {
        // The name gun1 selects the tower; other names go through buildCreep, the paratrooper
        // included.
        IntrusivePtr<Unit> unit =
            name == "gun1" ? board().buildTower("gun", 1, nullptr) : board().buildCreep(name);
        unit->placeAt(at);
        return unit;
    }
    Unit* added(const std::string& name, const engine::Point& at)
    {
        // The local reference ends with this method, so the plain pointer returned stays valid
        // just as long as the board holds the unit.
        IntrusivePtr<Unit> unit = made(name, at);
        board().addUnit(unit);
        return unit.ptr();
    }
    static std::vector<Unit*> targetsOf(const Unit* unit)
    {
        std::vector<Unit*> out;
        for (const IntrusivePtr<Unit>& target : unit->getTargets())
            out.push_back(target.ptr());
        return out;
    }
};

TEST_F(TargetingTest, AdmissionByLayerKindStateHealthAreaAndRange)
{
    // With a factor of 2 a vertical distance counts double, which the cases with 50 and 25 above
    // rely on.
    config("isometricValue", "2");
    resetIsometricValue();
    const engine::Point at(500, 500);
    // Neither shooter is on the board: admission is decided from the two units alone.
    IntrusivePtr<Unit> gun = made("gun1", at);
    IntrusivePtr<Unit> creepShooter = made("walker", at);
    struct Case
    {
        const char* what;
        const char* name;
        engine::Point where;
        bool byCreep;
        bool admitted;
    };
    const Case cases[] = {
        {"a walker 50 to the side of a reach of 60", "walker", at + engine::Point(50, 0), false, true},
        {"a walker 50 above: 2 x 50 is beyond 60", "walker", at + engine::Point(0, 50), false, false},
        {"a walker 25 above: 2 x 25 is within 60", "walker", at + engine::Point(0, 25), false, true},
        {"a flyer for a ground gun", "flyer", at + engine::Point(10, 0), false, false},
        {"a creep still entering", "newcomer", at + engine::Point(10, 0), false, false},
        {"a paratrooper for a gun", "soldier", at + engine::Point(10, 0), false, false},
        {"a paratrooper for a creep", "soldier", at + engine::Point(10, 0), true, false},
        {"a walker for a creep", "walker", at + engine::Point(10, 0), true, false},
    };
    for (const Case& c : cases)
    {
        IntrusivePtr<Unit> target = made(c.name, c.where);
        // The creep shooter is refused both a paratrooper and another creep, although each is only
        // 10 away.
        const Unit* shooter = c.byCreep ? creepShooter.ptr() : gun.ptr();
        EXPECT_EQ(board().checkAvailableTarget(target, shooter), c.admitted) << c.what;
    }
    // Apart from its health this walker would be admitted, so the refusal can come from nothing
    // else.
    IntrusivePtr<Unit> dead = made("walker", at + engine::Point(10, 0));
    dead->setCurrentHealth(0);
    EXPECT_FALSE(board().checkAvailableTarget(dead, gun));
    // A unit is no target for itself, and a null target is answered with false.
    EXPECT_FALSE(board().checkAvailableTarget(gun, gun));
    EXPECT_FALSE(board().checkAvailableTarget(nullptr, gun));
}

TEST_F(TargetingTest, TheTargetAreaIsTheMapShrunkByThirty)
{
    // A reach of 2000 takes range out of the question: the points tested are at most 470 from the
    // tower.
    writeTower("wide", 1, 2000, 1);
    IntrusivePtr<Unit> gun = board().buildTower("wide", 1, nullptr);
    gun->placeAt(engine::Point(500, 500));
    struct Case
    {
        engine::Point where;
        bool admitted;
    };
    // The borders themselves are outside. At the low side 30 is refused and 30.5 admitted; at the
    // high side 970, which is 1000 - 30, is refused and 969.5 admitted.
    const Case cases[] = {
        {{30, 500}, false}, {{30.5f, 500}, true}, {{970, 500}, false}, {{969, 500}, true},
        {{500, 30}, false}, {{500, 31}, true},    {{500, 970}, false}, {{500, 969.5f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board().checkAvailableTarget(made("walker", c.where), gun), c.admitted)
            << c.where.x << ", " << c.where.y;
}

TEST_F(TargetingTest, KeepsValidTargetsAndFillsWithTheEarliestValidOnes)
{
    writeTower("twin", 1, 100, 1, R"(maxtargets="2")");
    Unit* tower = spawnTower("twin", engine::Point(500, 500));
    Unit* a = added("walker", engine::Point(800, 500));  // spawned first, out of reach
    Unit* b = added("walker", engine::Point(520, 500));
    Unit* c = added("walker", engine::Point(540, 500));
    Unit* d = added("walker", engine::Point(560, 500));

    // The first walker is 300 away and drops out. The next two in spawn order fill both places, so
    // the fourth is left over though it is in reach.
    board().refreshTargetsForTowers();
    EXPECT_EQ(targetsOf(tower), (std::vector<Unit*>{b, c}));

    // The dead target frees one place. The valid one is kept in front and the fourth walker fills
    // the gap.
    c->setCurrentHealth(0);
    board().refreshTargetsForTowers();
    EXPECT_EQ(targetsOf(tower), (std::vector<Unit*>{b, d}));

    // The first walker is now 20 away and the earliest in the list, but both places hold valid
    // targets, and those are not displaced.
    a->placeAt(engine::Point(480, 500));
    board().refreshTargetsForTowers();
    EXPECT_EQ(targetsOf(tower), (std::vector<Unit*>{b, d}));

    // The kept target moves to the front, and the free place goes to the earliest valid walker,
    // not to the nearest. The front of the list is also what get_target returns.
    b->setCurrentHealth(0);
    board().refreshTargetsForTowers();
    EXPECT_EQ(targetsOf(tower), (std::vector<Unit*>{d, a}));
    EXPECT_EQ(tower->get_target(), d);
}

TEST_F(TargetingTest, TheGridChoosesWhatAWalkOfTheWholeListChooses)
{
    config("isometricValue", "0.75");
    resetIsometricValue();
    writeTower("single", 1, 150, 1);
    writeTower("triple", 1, 90, 1, R"(maxtargets="3" allowtargets="earth,sky")");
    // The fixed seed makes the sequence of random numbers repeat from run to run.
    engine::Random48 random(11);
    auto uniform = [&random](float from, float to)
    { return from + (to - from) * static_cast<float>(random.nextDouble()); };
    std::vector<Unit*> towers;
    for (int i = 0; i < 20; ++i)
        towers.push_back(
            spawnTower(i % 2 ? "single" : "triple", engine::Point(uniform(0, 1000), uniform(0, 1000))));
    const char* kinds[] = {"walker", "walker", "flyer", "newcomer", "soldier"};
    std::vector<Unit*> creeps;
    // The range runs 20 beyond the map on every side, so some creeps stand where they must be
    // refused.
    for (int i = 0; i < 400; ++i)
        creeps.push_back(added(kinds[i % 5], engine::Point(uniform(-20, 1020), uniform(-20, 1020))));

    // Targets carry over from one round to the next, so from the second round on the keeping of
    // old targets is tested as well as the filling.
    for (int round = 0; round < 6; ++round)
    {
        for (Unit* creep : creeps)
        {
            creep->placeAt(creep->getPosition() + engine::Point(uniform(-40, 40), uniform(-40, 40)));
            // Dead creeps stay in the list, as nothing clears them here, and the choice has to
            // pass over them.
            if (random.nextDouble() < 0.05)
                creep->setCurrentHealth(0);
        }
        // The choice as a walk of the whole list makes it.
        std::vector<std::vector<Unit*>> expected;
        // The expected choice must be worked out before the refresh, because it starts from the
        // targets the towers hold now.
        for (Unit* tower : towers)
        {
            std::vector<Unit*> chosen;
            for (const IntrusivePtr<Unit>& kept : tower->getTargets())
                if (board().checkAvailableTarget(kept, tower))
                    chosen.push_back(kept.ptr());
            // Filling follows list order up to the tower's limit, and the search keeps a target
            // that was already kept from being entered twice.
            for (const IntrusivePtr<Unit>& unit : board().getUnits())
                if (chosen.size() < tower->getMaxTargets() &&
                    std::find(chosen.begin(), chosen.end(), unit.ptr()) == chosen.end() &&
                    board().checkAvailableTarget(unit, tower))
                    chosen.push_back(unit.ptr());
            expected.push_back(chosen);
        }

        board().refreshTargetsForTowers();

        size_t chosenAny = 0;
        for (size_t i = 0; i < towers.size(); ++i)
        {
            EXPECT_EQ(targetsOf(towers[i]), expected[i]) << "round " << round << " tower " << i;
            chosenAny += expected[i].size();
        }
        // Empty lists would agree too, so at least one tower must have found a target.
        EXPECT_GT(chosenAny, 0u);
    }
}

TEST_F(TargetingTest, ASectorHitsWhatLiesWithinTheAngleOfTheFacingAcrossZero)
{
    struct Case
    {
        float facing;
        float sector;
        float direction;
        bool hit;
    };
    // The sector angle counts to either side of the facing, border included: facing 90 with 45
    // hits at 45 and at 120, but not at 140, which is 50 away.
    const Case cases[] = {
        {90, 45, 120, true},   {90, 45, 140, false},
        {90, 45, 45, true},    {350, 20, 5, true},  // 15 apart across 0
        {10, 20, 355, true},                        // 15 apart across 0
        {350, 20, 300, false}, {0, 180, 180, true},
    };
    const engine::Point centre(500, 500);
    for (const Case& c : cases)
    {
        writeTower("sweep", 1, 200, 4,
                   "damagebysector=\"yes\" sectorangle=\"" + std::to_string(c.sector) + "\"");
        IntrusivePtr<Unit> gun = board().buildTower("sweep", 1, nullptr);
        gun->placeAt(centre);
        // Setting the mover's angle alone does not turn the gun; the on_mover call carries it over
        // into the direction.
        gun->getMover().setCurrentAngle(static_cast<unsigned>(c.facing));
        gun->on_mover(centre, engine::Point());
        ASSERT_EQ(gun->getDirection(), static_cast<int>(c.facing));
        // The creep is 100 away with a reach of 200, so the angle decides.
        Unit* creep = added("walker", towards(centre, c.direction, 100));

        board().applyDamageBySector(gun);

        // A hit takes 4 of the 10 health and leaves the creep alive, so the check that follows can
        // ask about the same creep.
        EXPECT_EQ(creep->getCurrentHealth() < 10, c.hit)
            << "facing " << c.facing << " sector " << c.sector << " creep at " << c.direction;
        EXPECT_EQ(board().checkTargetBySector(creep, gun), c.hit);
        creep->setCurrentHealth(0);
        // Clearing the dead creep leaves the next case with just its own.
        board().dispatchDeathUnits();
    }
}

}  // namespace
}  // namespace td::test
