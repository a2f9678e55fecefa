/*
 * Checks how MachineExt completes a state machine from XML. The states and events exist in code
 * first, and the document then refers to them by name: load reads the transitions, passes other
 * children to the hooks and finally enters the start state, if one is named. Tests either ask a
 * state where an event would lead, without running the machine, or start it and feed it an event.
 * Unknown names end the program, whereas a transition without an event is merely logged.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ml/FiniteStateMachine.h"
#include "tests/support/TestSupport.h"

using FiniteState::Tag;

namespace
{

// The states idle (0), walk (1), death (2) and the events go (0), stop (1), hit (2), created in code
// as a derived machine does; the hooks record what they are handed.
class UnitMachine : public MachineExt
{
public:
    UnitMachine()
    {
        const char* states[] = {"idle", "walk", "death"};
        const char* events[] = {"go", "stop", "hit"};
        // The tags double as indexes into the name arrays. The names have to be set before load,
        // because the XML refers to states and events by them.
        for (Tag tag = 0; tag < 3; ++tag)
        {
            add_state(tag).set_string_name(states[tag]);
            add_event(tag).set_string_name(events[tag]);
        }
    }
    void load_params(const pugi::xml_node& element) override
    {
        // The prefix tells this hook's entries from those of load_other, which records the bare
        // element name.
        hooks.push_back("params:" + attributes(element));
    }
    void load_other(const pugi::xml_node& element) override { hooks.push_back(std::string(element.name())); }
    // The state the event leads to from `from`, by string names; "" for none.
    std::string target(const std::string& from, const std::string& event)
    {
        // Asks the state directly, so the machine's current state is not involved. The parameter
        // event hides the method of that name, hence this->.
        Tag tag = state(from).process(this->event(event));
        return tag == -1 ? "" : state(tag).get_string_name();
    }

    std::vector<std::string> hooks;

private:
    static std::string attributes(const pugi::xml_node& element)
    {
        std::string text;
        for (pugi::xml_attribute a : element.attributes())
            text += std::string(a.name()) + "=" + a.value() + ";";
        return text;
    }
};

// The returned node is a handle into doc, so the document has to outlive it.
pugi::xml_node parse(pugi::xml_document& doc, const std::string& xml)
{
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return doc.document_element();
}

struct TransitionCase
{
    std::string name;
    std::string transitions;
    std::string from;
    std::string event;
    std::string expected;
};

// Found by GoogleTest when it prints a parameter, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const TransitionCase& c, std::ostream* os)
{
    *os << c.name;
}

class MachineExtTransitionsTest : public ::testing::TestWithParam<TransitionCase>
{
};

TEST_P(MachineExtTransitionsTest, ReadsTheTransitionTable)
{
    const TransitionCase& c = GetParam();
    UnitMachine machine;
    pugi::xml_document doc;
    machine.load(parse(doc, "<machine><transitions>" + c.transitions + "</transitions></machine>"));
    EXPECT_EQ(machine.target(c.from, c.event), c.expected);
    EXPECT_EQ(machine.current_state(), nullptr) << "no start_state, nothing started";
}

// The element name is the source state, its first attribute the event and the attribute's value
// the target. Further attributes are ignored, so a second transition needs a second element of the
// same name. When one event is given twice, the earlier target stays: stop leads from walk to
// idle, not to death.
INSTANTIATE_TEST_SUITE_P(
    Table, MachineExtTransitionsTest,
    ::testing::Values(TransitionCase{"one_transition", R"(<idle go="walk"/>)", "idle", "go", "walk"},
                      TransitionCase{"several_children_of_one_state",
                                     R"(<idle go="walk"/><idle hit="death"/>)", "idle", "hit", "death"},
                      TransitionCase{"only_the_first_attribute_counts", R"(<idle go="walk" hit="death"/>)",
                                     "idle", "hit", ""},
                      TransitionCase{"first_transition_of_an_event_wins",
                                     R"(<walk stop="idle"/><walk stop="death"/>)", "walk", "stop", "idle"},
                      TransitionCase{"other_states_untouched", R"(<idle go="walk"/>)", "walk", "go", ""},
                      TransitionCase{"comments_are_no_transitions", R"(<!-- idle --><walk hit="death"/>)",
                                     "walk", "hit", "death"},
                      TransitionCase{"child_without_attribute_is_skipped", R"(<idle/><idle go="death"/>)",
                                     "idle", "go", "death"}));

TEST(MachineExtTest, HooksGetTheirElementsInDocumentOrderThenTheStartStateStarts)
{
    UnitMachine machine;
    bool walking = false;
    // Registered before load, because load itself activates the start state. Finding the hooks
    // already filled at that moment proves the order.
    machine.state("walk").add_onActivateCallBack([&] { walking = !machine.hooks.empty(); });
    pugi::xml_document doc;
    machine.load(parse(doc, R"(<machine start_state="walk">
        <sounds/><params speed="40"/><transitions><walk hit="death"/></transitions><extra/>
    </machine>)"));
    // The transitions element is handled by load itself and reaches neither hook, while params
    // gets its own hook and the rest go to load_other.
    EXPECT_EQ(machine.hooks, (std::vector<std::string>{"sounds", "params:speed=40;", "extra"}));
    ASSERT_NE(machine.current_state(), nullptr);
    EXPECT_EQ(machine.current_state()->get_string_name(), "walk");
    EXPECT_TRUE(walking) << "started after the children were read";

    // The queue takes the event's tag, which get_name returns, not its text. The new state is
    // checked after process has handled the queue.
    machine.push_event(machine.event("hit").get_name());
    machine.process();
    EXPECT_EQ(machine.current_state()->get_string_name(), "death");
}

TEST(MachineExtTest, EmptyStartStateStartsNothing)
{
    UnitMachine machine;
    pugi::xml_document doc;
    // An empty attribute is treated like an absent one, not as a state with an empty name.
    machine.load(parse(doc, R"(<machine start_state=""/>)"));
    EXPECT_EQ(machine.current_state(), nullptr);
}

TEST(MachineExtTest, ChildWithoutTransitionIsLogged)
{
    UnitMachine machine;
    pugi::xml_document doc;
    td::test::LogCapture log;
    // The transitions element is passed directly here, without a machine element around it.
    machine.load_transitions(parse(doc, "<transitions><idle/></transitions>"));
    EXPECT_TRUE(log.contains("transition of state [idle] names no event"));
}

class MachineExtMisuseTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(MachineExtMisuseTest, UnknownNameStopsTheProgramNamingIt)
{
    UnitMachine machine;
    pugi::xml_document doc;
    // Parsing happens outside the death check, so that a mistake in the XML cannot be taken for
    // the expected end.
    pugi::xml_node element = parse(doc, GetParam());
    // The statement runs in a child process, and its error output must give the kind and the name
    // in brackets.
    EXPECT_DEATH(machine.load(element), "no (state|event) \\[(run|jump)\\]");
}

// One row for each place a name can stand: source state, event, target state and start state.
INSTANTIATE_TEST_SUITE_P(Table, MachineExtMisuseTest,
                         ::testing::Values(R"(<m><transitions><run go="walk"/></transitions></m>)",
                                           R"(<m><transitions><idle jump="walk"/></transitions></m>)",
                                           R"(<m><transitions><idle go="run"/></transitions></m>)",
                                           R"(<m start_state="run"/>)"));

}  // namespace
