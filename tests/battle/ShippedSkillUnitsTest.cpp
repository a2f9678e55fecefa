// The shipped heroes and skill units: they load with their frames, their skills are in ini/skills.xml,
// and they do their work on the proving ground.
#include <functional>

#include "game/EllipseRange.h"
#include "game/unit/Airbomb.h"
#include "game/unit/Bullet.h"
#include "game/unit/Hero.h"
#include "game/unit/HeroExp.h"
#include "game/unit/UnitDesant.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// A point of the proving ground's first road.
const engine::Point kOnTheRoad(508, 110);

// Runs against the shipped content instead of files written by the test, so a mistake in a shipped
// unit or skill file shows up here. A failure may therefore come from the data as well as from the
// code.
class ShippedSkillUnitsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        useShippedContent();
        resetIsometricValue();
    }

    // What the log said, less what it says while the skill classes are not part of the build.
    static std::vector<std::string> problems(const LogCapture& log)
    {
        // Two known messages are dropped by their exact wording and the rest count as problems. If
        // either text changes in the log, it has to change here too.
        std::vector<std::string> left;
        for (const std::string& line : log.lines())
            if (line.find("skill [rateparameter] is not one this unit can have") == std::string::npos &&
                line.find("active skill [createunits] is not one a hero can have") == std::string::npos)
                left.push_back(line);
        return left;
    }

    size_t paratroopers()
    {
        // Walks the board's unit list and not its dying units, so a paratrooper counts as gone
        // once he has left that list.
        size_t count = 0;
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            count += unit->getType() == UnitType::desant ? 1 : 0;
        return count;
    }
};

TEST_F(ShippedSkillUnitsTest, EveryHeroAndSkillUnitLoadsWithItsFrames)
{
    startBattle(kProvingGround);
    // The creep serves as the target of the hero's bullet at the end of the loop.
    Unit* creep = board().createCreep("scout", {kOnTheRoad}, kOnTheRoad);
    ASSERT_NE(creep, nullptr);
    using Make = std::function<IntrusivePtr<Unit>(const std::string& file)>;
    // The wrappers give the different create functions one signature. The returned pointer takes
    // its own reference before the temporary one is released, so the unit survives the conversion.
    const Make desant = [this](const std::string& file) -> IntrusivePtr<Unit>
    { return UnitDesant::create(&board(), "ini/units", file).ptr(); };
    const Make hero = [this](const std::string& file) -> IntrusivePtr<Unit>
    { return Hero::create(&board(), "ini/units", file).ptr(); };
    // A strike needs a target point at creation, unlike the other kinds, so one on the road is
    // supplied here.
    const Make strike = [this](const std::string& file) -> IntrusivePtr<Unit>
    { return Airbomb::create(&board(), "ini/units", file, kOnTheRoad).ptr(); };
    const Make plain = [this](const std::string& file) -> IntrusivePtr<Unit>
    { return Unit::create(&board(), "ini/units", file); };
    const std::vector<std::pair<std::string, Make>> files = {
        {"desant.xml", desant},  {"squire.xml", desant},         {"landmine.xml", plain},
        {"heromine.xml", plain}, {"airplane_earth.xml", strike}, {"airplane_water.xml", strike},
        {"volley.xml", strike},  {"hero/hero1.xml", hero},       {"hero/hero2.xml", hero},
    };
    for (const auto& [file, make] : files)
    {
        // A new capture for each file ties a message to the file that caused it.
        LogCapture log;
        IntrusivePtr<Unit> unit = make(file);
        ASSERT_NE(unit, nullptr) << file;
        EXPECT_EQ(problems(log), std::vector<std::string>{}) << file;
        // Finding the text at position 0 means the name starts with it, so just the second hero
        // goes on to the bullet check.
        if (file.rfind("hero/hero2", 0) != 0)
            continue;
        LogCapture flight;
        // The bullet's file name comes from the hero's own file, which checks that the reference
        // leads to a loadable bullet. Here the log must be empty without the filter.
        EXPECT_NE(Bullet::create(&board(), unit->getBulletName(), unit, creep, 0, kOnTheRoad), nullptr);
        EXPECT_EQ(flight.lines(), std::vector<std::string>{}) << unit->getBulletName();
    }
}

TEST_F(ShippedSkillUnitsTest, HeroesAreNamedForTheirRecordAndTheirSkillsHaveLevels)
{
    startBattle(kProvingGround);
    const SkillParams& skills = board().getSkillParams();
    for (unsigned index : {0u, 1u})
    {
        IntrusivePtr<Unit> hero = board().createHero(index, {760, 420}, -1, {});
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getName(), HeroExp::heroName(index));
        EXPECT_EQ(hero->getType(), UnitType::hero);
    }
    // Level 0 and the three a hero room sells.
    for (const char* name : {"rally", "volley", "mine"})
    {
        // The assertion has to come first, because at() throws for a missing name.
        ASSERT_TRUE(skills.has(name)) << name;
        EXPECT_EQ(skills.params.at(name).cooldown.size(), 1u + HeroExp::kMaxSkillLevel) << name;
    }
    // For these skills an entry is enough; the number of levels is left open.
    for (const char* name : {"desant", "airplane", "airplane_earth", "airplane_water"})
        EXPECT_TRUE(skills.has(name)) << name;
}

TEST_F(ShippedSkillUnitsTest, ParatroopersAnAirStrikeAndAMineOnTheProvingGround)
{
    startBattle(kProvingGround);
    run(0.1f);

    // The drop point is (508, 130), a little off the road point itself.
    Unit* desant = board().createActiveSkillUnit("desant", kOnTheRoad + engine::Point(0, 20));
    ASSERT_NE(desant, nullptr);
    EXPECT_NE(dynamic_cast<UnitDesant*>(desant), nullptr);
    EXPECT_EQ(paratroopers(), 2u) << "level 0: two paratroopers";

    // The strike is held by a counted pointer because its burst count is read after it has left
    // the board.
    IntrusivePtr<Airbomb> strike = dynamic_cast<Airbomb*>(
        board().createActiveSkillUnit("airplane_earth", kOnTheRoad + engine::Point(60, 0)));
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(board().createActiveSkillUnit("airplane_water", kOnTheRoad), nullptr) << "no water here";

    // A hero's mines, as many as the skill level gives, on a layer read through their template.
    EXPECT_NE(board().createActiveSkillUnit("heromine", engine::Point(703, 350), 40, 2), nullptr);
    // The mine lies on the middle point of the scout's route below, so the scout has to walk over
    // it.
    Unit* mine = board().createActiveSkillUnit("landmine", engine::Point(280, 251), 30, 1);
    ASSERT_NE(mine, nullptr);
    // From (200, 326) to the mine is a walk of about 110 units, which the scout must finish within
    // the three seconds that follow.
    Unit* scout = board().createCreep("scout", {{200, 326}, {280, 251}, {320, 191}}, {200, 326});
    ASSERT_NE(scout, nullptr);

    run(3);

    EXPECT_EQ(strike->getBombsBurst(), 3);
    EXPECT_TRUE(board().getAirStrikes().empty());
    EXPECT_LE(scout->getCurrentHealth(), 0) << "the mine went off under it";
    // The board is asked about the mine, since the mine itself may be gone by now.
    EXPECT_FALSE(board().isLiving(mine));
    // About 23 seconds have passed since the drop when the paratroopers are counted again.
    run(20);
    EXPECT_EQ(paratroopers(), 0u) << "their time is up";
}

}  // namespace
}  // namespace td::test
