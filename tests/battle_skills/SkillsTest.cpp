// Skills on small fixtures: which element makes which skill, the shield and rage counters, the medic,
// timed event lists, the sniper and a hero's active skill, and how the board runs them.
#include <cmath>

#include "game/unit/UnitActiveSkill.h"
#include "game/unit/UnitSkillCounter.h"
#include "game/unit/UnitSkillMedic.h"
#include "game/unit/UnitSkillRateParameter.h"
#include "game/unit/UnitSkillRunTasksByTime.h"
#include "game/unit/UnitSniper.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Checks each skill by itself on an empty board, with units written as small XML files by the
// tests. A test writes a unit with its skill elements, spawns it, then lets time pass with run()
// or deals hits with applyDamage, and reads rates, tags, child nodes, health or position. Events
// are made visible in two ways: tagOn() sets the unit's tag, and the node files from SetUp add
// named children that children() counts. Most checkpoints lie a little before or after the moment
// a timer runs out, so that the frame on which it does so does not matter.
const float kRoadY = 500;

// Holds the writers and readers that the tests share. A unit file has to be written before the
// unit of that name is spawned.
class SkillTest : public BattleTest
{
protected:
    // The two nodes differ only in name: "mark" is added when an event list runs, "after" when it
    // stops.
    void SetUp() override
    {
        BattleTest::SetUp();
        write("ini/mark.xml", "<node type=\"node\" name=\"mark\"/>");
        write("ini/after.xml", "<node type=\"node\" name=\"after\"/>");
    }

    // A creep of its own file with the skills and more of the body (events).
    void writeSkilled(const std::string& name, const std::string& skills, float velocity = 0,
                      const std::string& body = "", const std::string& attributes = "unittype=\"creep\"")
    {
        // Health is fixed at 100, which the expected values of the tests rely on. The default
        // velocity of 0 keeps the unit in place, so only tests about walking pass one.
        writeUnit(name,
                  attributes + " health=\"100\" velocity=\"" + std::to_string(velocity) +
                      "\" lifecost=\"1\" turnonattack=\"no\"",
                  "<effects><positive/></effects>" + creepMachine() + "<skills>" + skills + "</skills>" + body);
    }
    // An event list that sets the unit's tag.
    static std::string tagOn(const std::string& event, int tag)
    {
        // The tag keeps only the last event that set it, so a test gives each event its own
        // number.
        return "<list name=\"" + event + "\"><setproperty property=\"tag\" value=\"" + std::to_string(tag) +
               "\"/></list>";
    }
    // A creep walking the level's road to its end from x.
    Unit* walker(const std::string& name, float x)
    {
        // The route is one straight piece along kRoadY, so the distance walked is simply the
        // change in x.
        return board().createCreep(name, {engine::Point(x, kRoadY), engine::Point(1000, kRoadY)},
                                   engine::Point(x, kRoadY));
    }
    // Counts direct children with exactly this name; nodes deeper in the tree are not seen.
    static int children(const Unit* unit, const std::string& name)
    {
        int n = 0;
        for (engine::Node* child : unit->getChildren())
            n += child->getName() == name ? 1 : 0;
        return n;
    }
    // Gives null both for an index past the end and for a skill of another type, so one null check
    // in a test covers the two.
    template <class T>
    static T* skill(const Unit* unit, size_t index = 0)
    {
        return index < unit->getSkills().size() ? dynamic_cast<T*>(unit->getSkills()[index].ptr()) : nullptr;
    }
};

// The unit lists seven elements and gets six skills. The unknown one leaves no gap: skillcounter
// is the fourth element but the skill at index 2.
TEST_F(SkillTest, EachElementMakesItsSkillInOrderAndOthersAreSkipped)
{
    startEmptyBoard();
    // Has to exist before the unit is spawned, as the message about the skipped element is logged
    // while its skills are read.
    LogCapture log;
    writeSkilled("skilled",
                 R"(<medic maxtargets="1"/><runeventsbytime/><fly/>
                    <skillcounter onlystate="move" unitskill="2" unitskilllevel="1" skilltype="shield"/>
                    <rateparameter rate="1.2" parameter="health"/><sniper/><createunits name="mine"/>)");
    Unit* unit = spawnCreep("skilled", engine::Point(100, kRoadY));
    ASSERT_NE(unit, nullptr);

    ASSERT_EQ(unit->getSkills().size(), 6u);
    EXPECT_NE(skill<UnitSkillMedic>(unit, 0), nullptr);
    EXPECT_NE(skill<UnitSkillRunTasksByTime>(unit, 1), nullptr);
    auto* counter = skill<UnitSkillCounter>(unit, 2);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getOnlyState(), "move");
    EXPECT_EQ(counter->getNeedUnitSkill(), "2");
    EXPECT_EQ(counter->getNeedUnitSkillLevel(), 1);
    EXPECT_EQ(counter->getType(), "shield");
    auto* rate = skill<UnitSkillRateParameter>(unit, 3);
    ASSERT_NE(rate, nullptr);
    EXPECT_FLOAT_EQ(rate->getRate(), 1.2f);
    EXPECT_EQ(rate->getParameter(), "health");
    EXPECT_NE(skill<UnitSniper>(unit, 4), nullptr);
    // Heroes make their active skills with the same reader.
    EXPECT_NE(skill<UnitActiveSkill>(unit, 5), nullptr);
    EXPECT_TRUE(log.contains("skill [fly]"));
}

// Each case is a timeline on one unit. Its checks run in order and carry the skill's counters over
// from one to the next, so inserting or moving a check shifts all those after it.
TEST_F(SkillTest, CounterSkillsSwitchShieldAndRageAfterHitsOrSeconds)
{
    startEmptyBoard();
    // Damage 0 lets a case give any number of hits without killing the unit.
    writeTower("gun", 1, 0, 0);
    Unit* gun = spawnTower("gun", engine::Point(300, 900));
    // A checkpoint: hits given (or else seconds waited) since the last, then the rates and the tag of
    // the last switch (-1: none yet).
    struct Check
    {
        int hits;
        float seconds;
        float shield;
        float rage;
        int tag;
    };
    // The attributes of one skillcounter element, and the timeline to play against it.
    struct Case
    {
        const char* counter;
        std::vector<Check> checks;
    };
    // The wait starts again only when the effect ends. In the first case the shield comes up at 10
    // s and drops at 13 s, so at 22.9 s it is still down and at 23.1 s up again. In the second the
    // fifth hit raises it, the sixth finds it up and the seventh drops it; five fresh hits are
    // then needed, so hits taken under the shield do not count towards the next one.
    const Case cases[] = {
        {R"(time="10" timeactive="3" skilltype="shield" skillvalue="0.5")",
         {{0, 9.9f, 1, 1, -1}, {0, 0.2f, 0.5f, 1, 1}, {0, 2.8f, 0.5f, 1, 1}, {0, 0.2f, 1, 1, 2},
          {0, 9.8f, 1, 1, 2}, {0, 0.2f, 0.5f, 1, 1}}},
        {R"(damage="5" damageactive="2" skilltype="shield" skillvalue="0.2")",
         {{4, 0, 1, 1, -1}, {1, 0, 0.2f, 1, 1}, {1, 0, 0.2f, 1, 1}, {1, 0, 1, 1, 2}, {5, 0, 0.2f, 1, 1}}},
        // Hits of 0 count; the rage ends by time.
        {R"(damage="3" timeactive="2" skilltype="rage" skillvalue="2")",
         {{3, 0, 1, 2, 3}, {0, 1.9f, 1, 2, 3}, {0, 0.2f, 1, 1, 4}}},
        // A type the unit does not know switches nothing.
        {R"(damage="1" skilltype="haste" skillvalue="3")", {{1, 0, 1, 1, -1}}},
    };
    int file = 0;
    for (const Case& c : cases)
    {
        // Each case writes a file of its own name, so no unit is built from the sheet of an
        // earlier case.
        const std::string name = "countered" + std::to_string(++file);
        // All four events are hooked up in every case, so a switch of the wrong kind shows in the
        // tag as well as in the rates.
        writeSkilled(name, std::string("<skillcounter ") + c.counter + "/>", 0,
                     "<events>" + tagOn("skill_activated_shield", 1) + tagOn("skill_deactivated_shield", 2) +
                         tagOn("skill_activated_rage", 3) + tagOn("skill_deactivated_rage", 4) + "</events>");
        Unit* unit = spawnCreep(name, engine::Point(500, kRoadY));
        ASSERT_NE(unit, nullptr);
        int at = 0;
        for (const Check& check : c.checks)
        {
            // Hits come before the time of the same check. Where the seconds are 0, the switch has
            // to happen on the hit itself.
            for (int i = 0; i < check.hits; ++i)
                unit->applyDamage(gun, 1);
            run(check.seconds);
            ++at;
            EXPECT_FLOAT_EQ(unit->getShieldRate(), check.shield) << c.counter << ", checkpoint " << at;
            EXPECT_FLOAT_EQ(unit->getRageRate(), check.rage) << c.counter << ", checkpoint " << at;
            EXPECT_EQ(unit->getTag(), check.tag) << c.counter << ", checkpoint " << at;
        }
    }
}

// The hit of 10 takes 10 at first (100 to 90), 5 under the shield at 10.5 s (90 to 85), and 10
// again at 13.5 s (85 to 75), when the 3 seconds of shield are over.
TEST_F(SkillTest, AShieldHalvesTheDamageWhileItIsUp)
{
    startEmptyBoard();
    writeTower("gun", 1, 0, 10);
    Unit* gun = spawnTower("gun", engine::Point(300, 900));
    writeSkilled("shielded", R"(<skillcounter time="10" timeactive="3" skilltype="shield" skillvalue="0.5"/>)");
    Unit* unit = spawnCreep("shielded", engine::Point(500, kRoadY));

    unit->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 90);
    run(10.5f);
    unit->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 85);
    run(3);
    unit->applyDamage(gun, 1);
    EXPECT_FLOAT_EQ(unit->getCurrentHealth(), 75);
}

// Three damaged creeps and one nearly full, a damaged tower, a damaged paratrooper, a full creep and
// one killed this frame stand round a medic whose first round of healing comes on its second frame.
TEST_F(SkillTest, AMedicHealsAtMostItsMaxTargetsOfTheDamagedLivingCreeps)
{
    writeCreep("patient", 100, 0);
    writeCreep("stranger", 100, 0);
    // A paratrooper is damaged like the patients but has another unit type, so it shows that the
    // medic looks at the type and not only at the health.
    writeUnit("trooper", R"(unittype="desant" health="100")", creepMachine());
    writeTower("gun", 1, 0, 0, R"(health="100")");
    // `units` limits healing to creeps of that name, and an empty one allows them all; `healed` is
    // how many creeps must gain health.
    struct Case
    {
        int maxTargets;
        const char* units;
        int healed;
    };
    // With room for 10 the medic still heals only 4: the full creep, the dead one, the tower and
    // the paratrooper do not qualify.
    const Case cases[] = {
        {2, "", 2},
        {1, "", 1},
        {10, "", 4},
        // None: a medic without targets heals nobody (never everybody).
        {0, "", 0},
        {-1, "", 0},
        {10, "stranger", 1},
    };
    int file = 0;
    for (const Case& c : cases)
    {
        // A new board for each case, so that units and the count of effects do not carry over.
        startEmptyBoard();
        const std::string medicFile = "medic" + std::to_string(++file);
        // One frame lasts 0.0167 s and the period is 0.02 s, so the first round falls on the
        // second frame, at 0.033 s.
        writeSkilled(medicFile, R"(<medic radius="200" frequence="0.02" health="15" duration="0.5" maxtargets=")" +
                                    std::to_string(c.maxTargets) + "\" units=\"" + c.units +
                                    "\" effect_description=\"type:medic\"/>");
        std::vector<Unit*> hurt;
        for (int i = 0; i < 3; ++i)
            hurt.push_back(spawnCreep("patient", engine::Point(440 + 40.f * static_cast<float>(i), kRoadY)));
        hurt.push_back(spawnCreep("stranger", engine::Point(560, kRoadY)));
        Unit* full = spawnCreep("patient", engine::Point(580, kRoadY));
        Unit* killed = spawnCreep("patient", engine::Point(520, kRoadY));
        Unit* tower = spawnTower("gun", engine::Point(500, 540));
        Unit* trooper = spawnCreep("trooper", engine::Point(500, 520));
        Unit* medic = spawnCreep(medicFile, engine::Point(500, kRoadY));
        // The first frame passes with nobody hurt. The healths are set after it, so the round in
        // the second frame sees them exactly as written, and the killed creep is still on the
        // board when the medic chooses.
        run(1.f / 60);
        // The last value belongs to the stranger: 95 + 15 would be 110, so it shows that healing
        // ends at the full 100.
        const std::vector<float> before = {50, 50, 50, 95};
        for (size_t i = 0; i < hurt.size(); ++i)
            hurt[i]->setCurrentHealth(before[i]);
        tower->setCurrentHealth(50);
        trooper->setCurrentHealth(50);
        killed->setCurrentHealth(0);

        run(1.f / 60);

        int healed = 0;
        // Only the number of healed creeps is checked, not which ones, so the order in which the
        // medic picks them is left open.
        for (size_t i = 0; i < hurt.size(); ++i)
            if (hurt[i]->getCurrentHealth() != before[i])
            {
                ++healed;
                EXPECT_FLOAT_EQ(hurt[i]->getCurrentHealth(), std::min(100.f, before[i] + 15));
            }
        EXPECT_EQ(healed, c.healed) << c.maxTargets << " " << c.units;
        // One visual for each healed creep, and none for those passed over.
        EXPECT_EQ(layer().calls().effects, c.healed) << c.maxTargets << " " << c.units;
        EXPECT_FLOAT_EQ(full->getCurrentHealth(), 100);
        EXPECT_FLOAT_EQ(killed->getCurrentHealth(), 0);
        EXPECT_FLOAT_EQ(tower->getCurrentHealth(), 50);
        EXPECT_FLOAT_EQ(trooper->getCurrentHealth(), 50);
        // The medic stands still only if it healed somebody; a round without patients must not
        // hold it.
        EXPECT_EQ(medic->isState(MachineUnit::state_stop), c.healed > 0) << c.maxTargets;
    }
}

// The medic heals at about 1 s and stands for 2 s, until about 3 s. The checks fall at 1.5 s and
// 2.7 s, while it stands, and at 3.2 s, when it walks again.
TEST_F(SkillTest, AHealingMedicStandsStillAndItsOwnTimersWait)
{
    startEmptyBoard();
    writeCreep("patient", 100, 0);
    writeSkilled("medic", R"(<medic radius="100" frequence="1" health="5" duration="2" maxtargets="1"/>)", 60,
                 "<events>" + tagOn("on_healing", 7) + "</events>");
    Unit* patient = spawnCreep("patient", engine::Point(200, kRoadY));
    patient->setCurrentHealth(50);
    // Walking at 60 from x 100, it is near x 160 when the round comes, well within its radius of
    // 100 from the patient at 200.
    Unit* medic = walker("medic", 100);
    // Setting the medic on fire gives it a running timer to watch: timeLeft must not change while
    // it heals and must fall once it walks.
    medic->getEffect().negative.fire = {10, 1};

    run(1.5f);
    ASSERT_TRUE(medic->isState(MachineUnit::state_stop));
    EXPECT_EQ(medic->getTag(), 7);
    EXPECT_FLOAT_EQ(patient->getCurrentHealth(), 55);
    const float x = medic->getPositionX();
    const float fireLeft = medic->getEffect().negative.fire.timeLeft;
    // Equal health later shows that the fire does no damage either while the medic stands.
    const float health = medic->getCurrentHealth();
    run(1.2f);
    EXPECT_FLOAT_EQ(medic->getPositionX(), x);
    EXPECT_FLOAT_EQ(medic->getEffect().negative.fire.timeLeft, fireLeft);
    EXPECT_FLOAT_EQ(medic->getCurrentHealth(), health);

    run(0.5f);
    EXPECT_TRUE(medic->isState(MachineUnit::state_move));
    EXPECT_GT(medic->getPositionX(), x);
    EXPECT_LT(medic->getEffect().negative.fire.timeLeft, fireLeft);
}

// Counts how often a list ran by the nodes it left on the unit, and finds from the distance walked
// how long the unit stood.
TEST_F(SkillTest, TimedEventListsRunByTheirFrequencyCountAndStates)
{
    startEmptyBoard();
    // Each run adds one "mark" at its start and one "after" at its end, so equal counts mean that
    // every run begun was also finished.
    const std::string events = R"(<eventlist><createnode><path file="ini/mark.xml"/></createnode></eventlist>
        <eventlistonstop><createnode><path file="ini/after.xml"/></createnode></eventlistonstop>)";
    struct Case
    {
        const char* attributes;
        float seconds;
        int marks;
        int afters;
        // Seconds the walker stood still.
        float stood;
    };
    // With a period of 2 s, three runs fit into 7 s (at 2, 4 and 6), and a count of 3 gives the
    // same number even in 10 s. With stops, two runs of 1 s hold the unit for 2 s, so it ends near
    // 100 + 60 * (10 - 2) = 580. A walking unit never meets onlystates "stop", and a count of 0
    // means no runs, not endless ones.
    const Case cases[] = {
        {R"(frequence="2" count="3")", 10, 3, 3, 0},
        {R"(frequence="2")", 7, 3, 3, 0},
        {R"(frequence="2" stopunit="yes" stopduration="1" count="2")", 10, 2, 2, 2},
        {R"(frequence="2" onlystates="stop")", 5, 0, 0, 0},
        {R"(frequence="1" count="0")", 5, 0, 0, 0},
    };
    int file = 0;
    for (const Case& c : cases)
    {
        const std::string name = "timed" + std::to_string(++file);
        writeSkilled(name, std::string("<runeventsbytime ") + c.attributes + ">" + events + "</runeventsbytime>",
                     60);
        Unit* unit = walker(name, 100);
        run(c.seconds);
        EXPECT_EQ(children(unit, "mark"), c.marks) << c.attributes;
        EXPECT_EQ(children(unit, "after"), c.afters) << c.attributes;
        // The 5 units of tolerance are about a twelfth of a second of walking, far less than the
        // 60 that one missed stop would make.
        EXPECT_NEAR(unit->getPositionX(), 100 + 60 * (c.seconds - c.stood), 5) << c.attributes;
    }
}

TEST_F(SkillTest, AStoppingEventSkillHoldsTheUnitForItsDuration)
{
    startEmptyBoard();
    writeSkilled("stomper", R"(<runeventsbytime frequence="2" stopunit="yes" stopduration="1.5"/>)", 60);
    Unit* unit = walker("stomper", 100);
    unit->getEffect().negative.fire = {10, 1};

    run(2.2f);
    ASSERT_TRUE(unit->isState(MachineUnit::state_stop));
    // execution() must agree with the stop state: true while the unit is held and false once it
    // walks.
    EXPECT_TRUE(unit->getSkills().front()->execution());
    const float fireLeft = unit->getEffect().negative.fire.timeLeft;
    const float x = unit->getPositionX();
    run(1);
    EXPECT_FLOAT_EQ(unit->getEffect().negative.fire.timeLeft, fireLeft);
    EXPECT_FLOAT_EQ(unit->getPositionX(), x);
    run(0.5f);
    EXPECT_TRUE(unit->isState(MachineUnit::state_move));
    EXPECT_FALSE(unit->getSkills().front()->execution());
}

// One cycle is 5 s of delay, 1 s of aiming and 0.5 s of cooling. The shots fall at about 6 s and
// 12.5 s, each taking 50.
TEST_F(SkillTest, ASniperShootsTheNewestCreepInReachEverySixAndAHalfSeconds)
{
    startEmptyBoard();
    // The tower's own radius and damage are 0, so every loss of health here comes from the skill.
    writeUnit("sniper1", R"(name="sniper" unittype="tower" radius="0")",
              "<effects><positive damage=\"0\"/></effects>" + towerMachine("") +
                  R"(<skills><sniper delay="5" prepare="1" colling="0.5" radius="300">
                       <aim type="node" name="aim"/><aim_action value="RepeatForever[RotateBy[1,360]]"/>
                       <effects><positive damage="50"/></effects></sniper></skills>)");
    writeCreep("target", 400, 0);
    // The first two creeps are equally far from the tower, so distance cannot decide between them;
    // the order of spawning does. The third is the newest of all but 400 away along x with a reach
    // of 300, so reach has to be tested before age.
    Unit* older = spawnCreep("target", engine::Point(450, kRoadY));
    Unit* newer = spawnCreep("target", engine::Point(550, kRoadY));
    spawnCreep("target", engine::Point(100, kRoadY));  // out of reach
    Unit* tower = spawnTower("sniper", engine::Point(500, 600));
    auto* sniper = skill<UnitSniper>(tower);
    ASSERT_NE(sniper, nullptr);

    run(5.5f);
    EXPECT_EQ(sniper->getPhase(), UnitSniper::Phase::aiming);
    EXPECT_EQ(sniper->getTarget(), newer);
    ASSERT_NE(sniper->getAimNode(), nullptr);
    // The aim hangs on the target itself, so it is found through its parent.
    EXPECT_EQ(sniper->getAimNode()->getParent(), newer);
    EXPECT_FLOAT_EQ(newer->getCurrentHealth(), 400);
    run(0.6f);
    EXPECT_EQ(sniper->getPhase(), UnitSniper::Phase::cooling);
    EXPECT_FLOAT_EQ(newer->getCurrentHealth(), 350);
    EXPECT_FLOAT_EQ(older->getCurrentHealth(), 400);
    run(0.5f);
    EXPECT_EQ(sniper->getPhase(), UnitSniper::Phase::idle);
    // The aim node is kept between shots and only taken off the target.
    EXPECT_EQ(sniper->getAimNode()->getParent(), nullptr);
    // This brings the total to 12.6 s, just past the second shot.
    run(6);
    EXPECT_FLOAT_EQ(newer->getCurrentHealth(), 300);

    // A target killed while aimed at is given up for the other one, with a full aim.
    run(5.7f);
    ASSERT_EQ(sniper->getTarget(), newer);
    // The third aim began at about 18 s and its shot is due at 19 s; the target dies at 18.3 s. At
    // 19.2 s the older creep is still unhurt, so the time spent on the first target was not
    // carried over, and by 19.5 s the new full second of aiming has ended in a shot.
    newer->setCurrentHealth(0);
    run(0.9f);
    EXPECT_EQ(sniper->getTarget(), older);
    EXPECT_FLOAT_EQ(older->getCurrentHealth(), 400);
    run(0.3f);
    EXPECT_FLOAT_EQ(older->getCurrentHealth(), 350);
}

// A hero of the test that records what its active skills tell it.
class RecordingHero : public Unit
{
public:
    // Records and does not call the base method, so whatever Unit does with this notice is left
    // out for this hero.
    void skillExecution(bool on) override { told.push_back(on); }
    std::vector<bool> told;
};

// Covers a skill aimed at a point by the road and a melee one, both made by hand from XML and
// driven by the test.
TEST_F(SkillTest, AnActiveSkillSummonsOnTheRoadAndHoldsTheHeroForItsStopDuration)
{
    // A target may lie at most 40 from the road, and the only level grants one use. The lifetime
    // of 5 s outlasts the test, which plays less than 2 s, so the first mine is still there when
    // the second is counted.
    write("ini/skills.xml", R"(<skills distance_to_road="40"><mine><level count="1" lifetime="5"/></mine></skills>)");
    writeUnit("mine", R"(name="mine" unittype="other" unitlayer="earth")", creepMachine());
    writeUnit("hero", R"(unittype="hero" health="100" velocity="50")", creepMachine());
    startEmptyBoard();
    IntrusivePtr<RecordingHero> hero = make_intrusive<RecordingHero>();
    // Built by hand instead of spawned, because the test needs its own class; it is read from its
    // file and placed before the board takes it.
    ASSERT_TRUE(hero->init(&board(), "ini/units", "hero.xml"));
    hero->placeAt(engine::Point(300, 520));
    board().addUnit(hero);
    pugi::xml_document doc;
    doc.load_string(R"(<skills><createunits name="mine" skillname="mine" stopunit="yes" stopduration="1.5" count="1"/>
                       <createunits name="mine" skillname="mine" melee="yes" stopunit="no"/></skills>)");
    // The skills are not added to the hero's own list, so the test holds them and has to update
    // them itself.
    IntrusivePtr<UnitActiveSkill> placed = UnitActiveSkill::create(doc.first_child().first_child(), hero.ptr());
    IntrusivePtr<UnitActiveSkill> melee = UnitActiveSkill::create(doc.first_child().last_child(), hero.ptr());
    ASSERT_TRUE(placed && melee);
    // Counts the mines on the board now, so each check gives the running total.
    auto mines = [this]
    {
        int n = 0;
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            n += unit->getName() == "mine" ? 1 : 0;
        return n;
    };
    // Updates the skill and then the board by the same frame, so the two clocks stay together.
    // Rounding matters: seconds * 60 may fall just under a whole number, and plain truncation
    // would lose a frame.
    auto frames = [&](UnitActiveSkill& skill, float seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
        {
            skill.update(1.f / 60, hero.ptr());
            run(1.f / 60);
        }
    };

    // The point is 300 below the road and is refused without starting anything; the next one is 20
    // away, within the allowed 40.
    EXPECT_FALSE(placed->startExecution(engine::Point(500, 800)));
    EXPECT_FALSE(placed->execution());
    EXPECT_TRUE(placed->startExecution(engine::Point(600, 520)));
    // One frame is enough to summon the mine and tell the hero that the skill began.
    frames(*placed, 1.f / 60);
    EXPECT_EQ(mines(), 1);
    EXPECT_EQ(hero->told, std::vector<bool>{true});
    EXPECT_TRUE(placed->execution());
    // After 85 frames of the 90 that 1.5 s make, the skill still runs; the 12 frames after that
    // carry it past the end, and the hero is told once more.
    frames(*placed, 1.4f);
    EXPECT_TRUE(placed->execution());
    frames(*placed, 0.2f);
    EXPECT_FALSE(placed->execution());
    EXPECT_EQ(hero->told, (std::vector<bool>{true, false}));
    // Its one use is spent.
    EXPECT_TRUE(placed->startExecution(engine::Point(600, 520)));
    // The start is accepted even with no uses left; it is the unchanged count of mines that shows
    // that nothing was summoned.
    frames(*placed, 0.1f);
    EXPECT_EQ(mines(), 1);

    // A melee skill needs no road and summons where the hero stands.
    EXPECT_TRUE(melee->startExecution(engine::Point(900, 900)));
    // With stopunit "no" the skill has nothing to wait for, so it summons and ends within this one
    // frame.
    frames(*melee, 1.f / 60);
    EXPECT_FALSE(melee->execution());
    EXPECT_EQ(mines(), 2);
    // The mine just summoned is the last in the list of units.
    EXPECT_EQ(board().getUnits().back()->getPosition(), hero->getPosition());
}

// At a period of 0.1 s a living unit would gather several marks in 0.45 s. Health is set to 0
// before the first frame, so none may appear.
TEST_F(SkillTest, ADyingUnitRunsNoSkill)
{
    startEmptyBoard();
    writeSkilled("timed", R"(<runeventsbytime frequence="0.1"><eventlist><createnode><path file="ini/mark.xml"/></createnode></eventlist></runeventsbytime>)");
    Unit* unit = spawnCreep("timed", engine::Point(500, kRoadY));
    unit->setCurrentHealth(0);
    run(0.45f);
    EXPECT_EQ(children(unit, "mark"), 0);
}

}  // namespace
}  // namespace td::test
