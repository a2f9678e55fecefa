// The unit state machine: the firing cycle and its timers, death, and the names a unit file may use.
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Frames of 1/8 s: every timer of these tests is a whole number of frames.
const float kDt = 0.125f;

class RecordingMachine : public MachineUnit
{
public:
    void on_shoot(unsigned index) override { shots.emplace_back(frame, index); }
    void on_die_finish() override { dieFinished = frame; }

    int frame = 0;
    std::vector<std::pair<int, unsigned>> shots;
    int dieFinished = -1;
};

class MachineUnitTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        writeUnit("dummy", "", "");
        _target = Unit::create(nullptr, "ini/units", "dummy.xml");
        ASSERT_TRUE(_target);
        _machine.init();
    }

    bool load(const std::string& xml)
    {
        pugi::xml_document doc;
        doc.load_string(xml.c_str());
        return _machine.loadMachine(doc.first_child(), "test.xml");
    }
    // As the board does every frame: the target choice, then the update.
    void frames(int count, bool withTarget = true)
    {
        for (int i = 0; i < count; ++i)
        {
            _machine.capture_target(withTarget ? _target.ptr() : nullptr);
            _machine.update(kDt);
            ++_machine.frame;
        }
    }

    IntrusivePtr<Unit> _target;
    RecordingMachine _machine;
};

TEST_F(MachineUnitTest, AVolleyOfThreeThenChargingThenTheNextVolley)
{
    ASSERT_TRUE(
        load(towerMachine("<state_readyfire charge_volume=\"3\" delay=\"0.5\"/>"
                          "<state_charging duration=\"2\"/><state_waittarget duration=\"1\"/>")));

    frames(40);

    // Frame 0 enters cocking (0 s), frame 1 readyfire: the first shot leaves at once, the next when
    // the delay is used up (the first gap is one frame shorter: the timer starts at 0 and is counted
    // down in the frame of entry); after the last, the next expiry asks to charge (frame 12), 2 s of
    // charging end in frame 28, and readyfire comes back through waittarget in frame 29.
    const std::vector<std::pair<int, unsigned>> expected = {{1, 0},  {4, 1},  {8, 2},
                                                            {29, 0}, {32, 1}, {36, 2}};
    EXPECT_EQ(_machine.shots, expected);
}

TEST_F(MachineUnitTest, AVolleyInterruptedByTheLossOfTheTargetGoesOnWhereItStopped)
{
    ASSERT_TRUE(
        load(towerMachine("<state_readyfire charge_volume=\"3\" delay=\"0.5\"/>"
                          "<state_charging duration=\"2\"/><state_waittarget duration=\"1\"/>")));
    frames(2);
    ASSERT_EQ(_machine.shots.size(), 1u);

    frames(1, false);
    EXPECT_TRUE(_machine.isState(MachineUnit::state_waittarget));
    frames(12);

    const std::vector<std::pair<int, unsigned>> expected = {{1, 0}, {3, 1}, {6, 2}};
    EXPECT_EQ(_machine.shots, expected);
    EXPECT_TRUE(_machine.isState(MachineUnit::state_charging));
}

TEST_F(MachineUnitTest, WithoutHavetargetVolleysLeaveWithNoTargetAtAll)
{
    ASSERT_TRUE(
        load("<machine_unit start_state=\"readyfire\"><transitions><readyfire charge=\"charging\"/>"
             "<charging ready=\"readyfire\"/></transitions><params>"
             "<state_readyfire charge_volume=\"1\" havetarget=\"no\"/><state_charging duration=\"0.5\"/>"
             "</params></machine_unit>"));

    frames(16, false);

    EXPECT_EQ(_machine.shots.size(), 3u);
}

TEST_F(MachineUnitTest, ADeathOfOneAndAHalfSecondsEndsAfterTwelveFramesOfEighthSeconds)
{
    ASSERT_TRUE(load(creepMachine("<state_death duration=\"1.5\"/>", "move")));
    _machine.stop();
    _machine.die();
    ASSERT_TRUE(_machine.isState(MachineUnit::state_death));

    frames(12, false);
    EXPECT_EQ(_machine.dieFinished, -1);
    frames(1, false);

    EXPECT_EQ(_machine.dieFinished, 12);
}

TEST_F(MachineUnitTest, AStateOfNoDurationEndsOnItsFirstUpdate)
{
    ASSERT_TRUE(load(creepMachine("<state_enter duration=\"0\"/>", "enter")));

    frames(1, false);
    EXPECT_TRUE(_machine.isState(MachineUnit::state_enter));
    frames(1, false);

    EXPECT_TRUE(_machine.isState(MachineUnit::state_move));
}

TEST_F(MachineUnitTest, ATransitionAddedLaterIsHeardAtOnce)
{
    ASSERT_TRUE(load(creepMachine("", "move")));
    frames(2);
    ASSERT_TRUE(_machine.isState(MachineUnit::state_move));

    _machine.state(MachineUnit::state_move).add_transition(MachineUnit::event_seetarget, MachineUnit::state_stop);
    frames(1);

    EXPECT_TRUE(_machine.isState(MachineUnit::state_stop));
}

TEST_F(MachineUnitTest, UnknownNamesAreLoggedWithTheFileAndNothingIsRead)
{
    struct Case
    {
        const char* xml;
        const char* logged;
    };
    const Case cases[] = {
        {"<machine_unit><transitions><flying stop=\"move\"/></transitions></machine_unit>",
         "test.xml: machine_unit names an unknown state [flying]"},
        {"<machine_unit><transitions><move explode=\"death\"/></transitions></machine_unit>",
         "test.xml: machine_unit names an unknown event [explode]"},
        {"<machine_unit><transitions><move stop=\"nowhere\"/></transitions></machine_unit>",
         "test.xml: machine_unit names an unknown state [nowhere]"},
        {"<machine_unit start_state=\"idle\"/>", "test.xml: machine_unit names an unknown state [idle]"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(load(c.xml)) << c.xml;
        EXPECT_TRUE(log.contains(c.logged)) << c.xml;
        EXPECT_TRUE(_machine.isState(MachineUnit::state_sleep)) << c.xml;
    }
}

}  // namespace
}  // namespace td::test
