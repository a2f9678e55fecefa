/*
 * Answers events from a table indexed by event tag, and asks the inherited states only about tags
 * outside it. A change to either source steps the machine's transition version.
 */
#include "ml/FiniteState/State.h"

#include "engine/base/Assert.h"
#include "ml/FiniteState/Machine.h"

namespace FiniteState
{

State::State(Machine& machine, CallBack onActivate) : _machine(machine)
{
    add_onActivateCallBack(std::move(onActivate));
}

bool State::add_transition(Tag event, Tag state)
{
    TD_ASSERT(event >= 0);
    const size_t index = static_cast<size_t>(event);
    if (index < _transitions.size() && _transitions[index] != -1)
        return false;
    // The gap is filled with -1, the mark for no transition: a first transition for event 3 makes
    // a table of four.
    if (index >= _transitions.size())
        _transitions.resize(index + 1, -1);
    _transitions[index] = state;
    _machine.noteTransitionsChanged();
    return true;
}

void State::inherit_transitions(Tag state)
{
    _inherited.push_back(state);
    _machine.noteTransitionsChanged();
}

Tag State::process(const Event& event)
{
    return transition(event.get_name());
}

// With that table of four, events 0 to 2 answer -1 at once, without asking the inherited states;
// event 4 does reach them.
Tag State::transition(Tag tag) const
{
    if (tag >= 0 && static_cast<size_t>(tag) < _transitions.size())
        return _transitions[static_cast<size_t>(tag)];
    for (auto it = _inherited.rbegin(); it != _inherited.rend(); ++it)
    {
        // Calls the virtual process(), so a derived state's own answer counts. States must not
        // inherit each other in a ring, or an event none of them handles would recurse without
        // end.
        Tag target = _machine.state(*it).process(_machine.event(tag));
        if (target != -1)
            return target;
    }
    return -1;
}

void State::update(void* pointer)
{
    if (_update)
        _update(pointer);
}

void State::onActivate()
{
    run(_onActivate);
}

void State::onDeactivate()
{
    run(_onDeactivate);
}

void State::add_onActivateCallBack(CallBack callback)
{
    if (callback)
        _onActivate.push_back(std::move(callback));
}

void State::add_onDeactivateCallBack(CallBack callback)
{
    if (callback)
        _onDeactivate.push_back(std::move(callback));
}

void State::set_name(Tag tag)
{
    // Machine::add_state calls this before storing the state, so the lookup finds only earlier
    // ones.
    TD_ASSERT(tag == _name || !_machine.is_exist_state(tag));
    _name = tag;
}

void State::set_string_name(const std::string& name)
{
    TD_ASSERT(name.empty() || name == _stringName || !_machine.is_exist_state(name));
    _stringName = name;
}

void State::run(std::vector<CallBack> callbacks)
{
    for (const CallBack& callback : callbacks)
    {
        TD_ASSERT(callback);
        callback();
    }
}

}  // namespace FiniteState
