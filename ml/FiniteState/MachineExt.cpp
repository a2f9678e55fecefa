/*
 * Walks a machine's XML children in order, then enters the start state last, so its activation
 * callbacks run with the transitions in place. Names are resolved through state() and event(), so
 * the states and events must exist beforehand.
 */
#include "ml/FiniteState/MachineExt.h"

#include <string>

#include "engine/base/Log.h"

void MachineExt::load(const pugi::xml_node& element)
{
    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        if (name == "transitions")
            load_transitions(child);
        else if (name == "params")
            load_params(child);
        else
            load_other(child);
    }
    const std::string startState = element.attribute("start_state").as_string();
    if (!startState.empty())
        start(state(startState).get_name());
}

void MachineExt::load_transitions(const pugi::xml_node& element)
{
    for (pugi::xml_node child : element.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // Only the first attribute counts: an idle element with go="walk" and hit="death" yields
        // just the go transition.
        pugi::xml_attribute transition = child.first_attribute();
        if (!transition)
        {
            engine::log("MachineExt: transition of state [%s] names no event; skipped", child.name());
            continue;
        }
        FiniteState::State& source = state(child.name());
        source.add_transition(event(transition.name()).get_name(), state(transition.value()).get_name());
    }
}
