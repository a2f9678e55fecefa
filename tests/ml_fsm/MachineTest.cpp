/*
 * Pins down how a state finds the target of an event, when callbacks run, how a machine finds its
 * states and events by tag or name, how it works through its queue, and which misuse ends the
 * program. Apart from the template test, each test builds a fresh Fixture, adds transitions to it,
 * and then either asks a single state through answer or drives the machine with start, push_event
 * and process. The tag -1 means that no target was found. The tables hold one scenario per row,
 * and a PrintTo overload names the row when a test fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ml/FiniteStateMachine.h"

using FiniteState::Machine;
using FiniteState::State;
using FiniteState::Tag;

namespace
{

using Transitions = std::vector<std::pair<Tag, Tag>>;

// States 0 … 4 and events 0 … 7.
class Fixture
{
public:
    // Tests count on what is left out here: state 5 and event 8 are the first unknown tags, and
    // state 9 is free to be added.
    Fixture()
    {
        for (Tag tag = 0; tag < 5; ++tag)
            machine.add_state(tag).set_string_name("s" + std::to_string(tag));
        for (Tag tag = 0; tag < 8; ++tag)
            machine.add_event(tag).set_string_name("e" + std::to_string(tag));
    }
    // The result of add_transition is dropped, so an event listed twice for one state would
    // silently keep its first target.
    void give(Tag state, const Transitions& transitions)
    {
        for (auto [event, target] : transitions)
            machine.state(state).add_transition(event, target);
    }
    // Asks the state directly: the machine need not be started and its current state plays no
    // part.
    Tag answer(Tag state, Tag event) { return machine.state(state).process(machine.event(event)); }

    Machine machine;
};

struct ProcessCase
{
    std::string name;
    // Transitions of state 0, then of each state it inherits from (states 1, 2, …, in that order).
    Transitions own;
    std::vector<Transitions> inherited;
    Tag event;
    // -1 when neither the state nor those it inherits from have a target.
    Tag expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const ProcessCase& c, std::ostream* os)
{
    *os << c.name;
}

class StateProcessTest : public ::testing::TestWithParam<ProcessCase>
{
};

TEST_P(StateProcessTest, AnswersTheTargetOfTheEvent)
{
    const ProcessCase& c = GetParam();
    Fixture f;
    f.give(0, c.own);
    for (size_t i = 0; i < c.inherited.size(); ++i)
    {
        // State 0 is the one under test, so the first inherited list belongs to state 1. The
        // Fixture has room for four such lists.
        const Tag parent = static_cast<Tag>(i + 1);
        f.give(parent, c.inherited[i]);
        f.machine.state(0).inherit_transitions(parent);
    }
    EXPECT_EQ(f.answer(0, c.event), c.expected);
}

// An event below the highest one a state knows gets that state's own answer, even if it is -1.
// With own events 0 and 3, event 2 falls in a gap and yields -1 although state 1 would lead to 3,
// while event 5 lies past the end and is passed on to state 1. Among inherited states the last
// added is asked first: with 4 to 1 in state 1 and 4 to 2 in state 2 the answer is 2, but if state
// 2 knows only event 6, state 1 answers with 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StateProcessTest,
    ::testing::Values(
        ProcessCase{"own_transition", {{0, 1}}, {}, 0, 1},
        ProcessCase{"no_transition_nothing_inherited", {{0, 1}}, {}, 4, -1},
        ProcessCase{"empty_table_asks_the_inherited", {}, {{{2, 3}}}, 2, 3},
        ProcessCase{"lower_unset_tag_hides_the_inherited", {{0, 1}, {3, 2}}, {{{2, 3}}}, 2, -1},
        ProcessCase{"tag_beyond_the_table_asks_the_inherited", {{0, 1}, {3, 2}}, {{{5, 3}}}, 5, 3},
        ProcessCase{"inherited_last_wins", {}, {{{4, 1}}, {{4, 2}}}, 4, 2},
        ProcessCase{"inherited_last_without_answer_falls_to_earlier", {}, {{{4, 1}}, {{6, 2}}}, 4, 1},
        ProcessCase{"nobody_answers", {}, {{{1, 1}}, {{2, 2}}}, 4, -1}));

TEST(StateTest, FirstTransitionOfAnEventWins)
{
    Fixture f;
    EXPECT_TRUE(f.machine.state(0).add_transition(2, 1));
    EXPECT_FALSE(f.machine.state(0).add_transition(2, 3));
    EXPECT_EQ(f.answer(0, 2), 1);
    // Adding event 2 first left slots 0 and 1 at -1, and such a filler must not count as a
    // transition already taken.
    EXPECT_TRUE(f.machine.state(0).add_transition(1, 4)) << "a slot filled with -1 is still free";
    EXPECT_EQ(f.answer(0, 1), 4);
}

TEST(StateTest, InheritanceReachesThroughSeveralStates)
{
    Fixture f;
    // Only state 2 knows event 6. State 1 has no transitions of its own and merely passes the
    // question on.
    f.give(2, {{6, 4}});
    f.machine.state(1).inherit_transitions(2);
    f.machine.state(0).inherit_transitions(1);
    EXPECT_EQ(f.answer(0, 6), 4);
}

TEST(StateTest, CallbacksRunInTheOrderAddedAndNonCallablesAreIgnored)
{
    Fixture f;
    std::vector<std::string> trace;
    // The callback handed over at creation is the first in the activation list, ahead of those
    // added later.
    State& state = f.machine.add_state(9, [&] { trace.push_back("first"); });
    // An empty callback must be dropped, not called: the trace goes straight from "first" to
    // "second".
    state.add_onActivateCallBack({});
    state.add_onActivateCallBack([&] { trace.push_back("second"); });
    state.add_onDeactivateCallBack([&] { trace.push_back("off"); });
    state.onActivate();
    state.onDeactivate();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "off"}));

    trace.clear();
    state.clear_onActivateCallBack();
    state.clear_onDeactivateCallBack();
    state.onActivate();
    state.onDeactivate();
    EXPECT_TRUE(trace.empty());
}

// Clearing the list from inside a callback must not disturb the run in progress. Both callbacks
// run, which gives 2, and the next activation finds an empty list, so the count stays at 2.
TEST(StateTest, ACallbackMayClearItsOwnList)
{
    Fixture f;
    int runs = 0;
    State& state = f.machine.state(0);
    state.add_onActivateCallBack(
        [&]
        {
            ++runs;
            state.clear_onActivateCallBack();
        });
    state.add_onActivateCallBack([&] { ++runs; });
    state.onActivate();
    EXPECT_EQ(runs, 2) << "the list as it was when activation began";
    state.onActivate();
    EXPECT_EQ(runs, 2);
}

TEST(StateTest, UpdatePassesThePointerWhenACallbackIsSet)
{
    Fixture f;
    State& state = f.machine.state(0);
    // No callback is set yet, so this call must simply do nothing.
    state.update(nullptr);
    void* seen = nullptr;
    int value = 0;
    state.set_updateCallback([&](void* pointer) { seen = pointer; });
    state.update(&value);
    EXPECT_EQ(seen, &value);
}

class Tracing : public State
{
public:
    // The constructor receives no tag, so the machine has to set it on the new state itself; the
    // test checks that get_name gives 3.
    Tracing(Machine& machine, FiniteState::CallBack onActivate) : State(machine, std::move(onActivate)) {}
};

TEST(MachineTest, TemplateFormMakesTheDerivedStateWithItsCallback)
{
    Machine machine;
    bool activated = false;
    Tracing& state = machine.add_state<Tracing>(3, [&] { activated = true; });
    // The returned reference is the stored state itself, not a copy.
    EXPECT_EQ(&machine.state(3), &state);
    EXPECT_EQ(state.get_name(), 3);
    machine.start(3);
    EXPECT_TRUE(activated);
}

TEST(MachineTest, LooksUpByTagAndByFirstStringName)
{
    Fixture f;
    EXPECT_EQ(f.machine.state("s3").get_name(), 3);
    EXPECT_EQ(f.machine.event("e5").get_name(), 5);
    EXPECT_TRUE(f.machine.is_exist_state(4));
    EXPECT_FALSE(f.machine.is_exist_state(5));
    EXPECT_TRUE(f.machine.is_exist_state("s0"));
    // States and events have separate names: "e0" exists, but only as an event.
    EXPECT_FALSE(f.machine.is_exist_state("e0"));
    EXPECT_TRUE(f.machine.is_exist_event(7));
    EXPECT_FALSE(f.machine.is_exist_event(8));
    EXPECT_TRUE(f.machine.is_exist_event("e7"));
    EXPECT_FALSE(f.machine.is_exist_event("s1"));
    // There is no current state until start is called.
    EXPECT_EQ(f.machine.current_state(), nullptr);
}

struct RunCase
{
    std::string name;
    // Transitions of each state 0 … 2.
    std::vector<Transitions> transitions;
    std::vector<Tag> events;
    // Activations and deactivations after start(0), e.g. "-0" "+1".
    std::vector<std::string> trace;
    Tag finalState;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class MachineRunTest : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(MachineRunTest, MovesThroughTheQueuedEventsInOrder)
{
    const RunCase& c = GetParam();
    Fixture f;
    std::vector<std::string> trace;
    for (Tag tag = 0; tag < 3; ++tag)
    {
        f.give(tag, c.transitions[static_cast<size_t>(tag)]);
        // The tag is captured by value because the loop variable is gone by the time the callbacks
        // run.
        f.machine.state(tag).add_onActivateCallBack([&trace, tag]
                                                    { trace.push_back("+" + std::to_string(tag)); });
        f.machine.state(tag).add_onDeactivateCallBack([&trace, tag]
                                                      { trace.push_back("-" + std::to_string(tag)); });
    }
    f.machine.start(0);
    // Drops the "+0" left by start, so that the trace holds only what the events cause.
    trace.clear();
    for (Tag event : c.events)
        f.machine.push_event(event);
    f.machine.process();
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(f.machine.current_state()->get_name(), c.finalState);
}

// In the fifo row, event 1 leads from 0 to 2 and event 0 then leads back to 0; taken in reverse,
// the same events would end in state 2. In the last row three equal events go from 0 to 1 to 2,
// and the third changes nothing because state 2 has no transitions. A target that is no state,
// such as 9, does not even deactivate the current one.
INSTANTIATE_TEST_SUITE_P(
    Table, MachineRunTest,
    ::testing::Values(RunCase{"to_another_state", {{{0, 1}}, {}, {}}, {0}, {"-0", "+1"}, 1},
                      RunCase{
                          "to_itself_deactivates_and_activates", {{{0, 0}}, {}, {}}, {0}, {"-0", "+0"}, 0},
                      RunCase{"no_transition_stays", {{{0, 1}}, {}, {}}, {1}, {}, 0},
                      RunCase{"unknown_target_stays", {{{0, 9}}, {}, {}}, {0}, {}, 0},
                      RunCase{"empty_queue_changes_nothing", {{{0, 1}}, {}, {}}, {}, {}, 0},
                      RunCase{"events_in_fifo_order",
                              {{{0, 1}, {1, 2}}, {{1, 2}}, {{0, 0}}},
                              {1, 0},
                              {"-0", "+2", "-2", "+0"},
                              0},
                      RunCase{"each_event_asks_the_state_current_then",
                              {{{0, 1}}, {{0, 2}}, {}},
                              {0, 0, 0},
                              {"-0", "+1", "-1", "+2"},
                              2}));

TEST(MachineTest, EventsPushedWhileProcessingWaitForTheNextCall)
{
    Fixture f;
    f.give(0, {{0, 1}});
    f.give(1, {{1, 2}});
    // Entering state 1 queues event 1 in the middle of process. Were it handled in the same call,
    // the first check would already find state 2.
    f.machine.state(1).add_onActivateCallBack([&] { f.machine.push_event(1); });
    f.machine.start(0);
    f.machine.push_event(0);
    f.machine.process();
    EXPECT_EQ(f.machine.current_state()->get_name(), 1);
    f.machine.process();
    EXPECT_EQ(f.machine.current_state()->get_name(), 2);
}

TEST(MachineTest, StartDeactivatesTheCurrentState)
{
    Fixture f;
    std::vector<std::string> trace;
    f.machine.state(0).add_onDeactivateCallBack([&] { trace.push_back("-0"); });
    f.machine.state(1).add_onActivateCallBack([&] { trace.push_back("+1"); });
    f.machine.start(0);
    // Starting a running machine acts as a change of state: the old state is deactivated before
    // the new one is activated.
    f.machine.start(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"-0", "+1"}));
}

struct MisuseCase
{
    std::string name;
    std::function<void(Fixture&)> misuse;
};

void PrintTo(const MisuseCase& c, std::ostream* os)
{
    *os << c.name;
}

class MachineMisuseTest : public ::testing::TestWithParam<MisuseCase>
{
};

TEST_P(MachineMisuseTest, StopsTheProgram)
{
    Fixture f;
    // The misuse runs in a child process, which must end with a message containing
    // "(ml/FiniteState/". A crash without that text does not pass.
    EXPECT_DEATH(GetParam().misuse(f), "\\(ml/FiniteState/");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MachineMisuseTest,
    ::testing::Values(
        MisuseCase{"duplicate_state_tag", [](Fixture& f) { f.machine.add_state(2); }},
        MisuseCase{"duplicate_event_tag", [](Fixture& f) { f.machine.add_event(2); }},
        MisuseCase{"negative_event_tag", [](Fixture& f) { f.machine.add_event(-1); }},
        MisuseCase{"duplicate_state_name", [](Fixture& f) { f.machine.state(1).set_string_name("s2"); }},
        MisuseCase{"duplicate_event_name", [](Fixture& f) { f.machine.event(1).set_string_name("e2"); }},
        MisuseCase{"renamed_to_a_used_tag", [](Fixture& f) { f.machine.state(1).set_name(2); }},
        MisuseCase{"unknown_state_tag", [](Fixture& f) { f.machine.state(5); }},
        MisuseCase{"unknown_event_tag", [](Fixture& f) { f.machine.event(8); }},
        MisuseCase{"unknown_state_name", [](Fixture& f) { f.machine.state("walk"); }},
        MisuseCase{"unknown_event_name", [](Fixture& f) { f.machine.event("go"); }},
        MisuseCase{"start_unknown", [](Fixture& f) { f.machine.start(7); }},
        MisuseCase{"push_unknown", [](Fixture& f) { f.machine.push_event(9); }},
        MisuseCase{"process_before_start", [](Fixture& f) { f.machine.process(); }},
        MisuseCase{"inherited_state_unknown", [](Fixture& f)
                   {
                       // Both calls belong to the case, so it holds whether the unknown tag is
                       // noticed on inheriting or only when an event is looked up.
                       f.machine.state(0).inherit_transitions(7);
                       f.answer(0, 1);
                   }}));

}  // namespace
