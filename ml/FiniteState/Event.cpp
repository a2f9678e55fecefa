/*
 * Sets an event's tag and name, asserting that no other event of its machine has them.
 */
#include "ml/FiniteState/Event.h"

#include "engine/base/Assert.h"
#include "ml/FiniteState/Machine.h"

namespace FiniteState
{

Event::Event(Machine& machine) : _machine(machine) {}

void Event::set_name(Tag tag)
{
    TD_ASSERT(tag >= 0);
    // Setting the current tag again is allowed.
    TD_ASSERT(tag == _name || !_machine.is_exist_event(tag));
    _name = tag;
}

void Event::set_string_name(const std::string& name)
{
    TD_ASSERT(name.empty() || name == _stringName || !_machine.is_exist_event(name));
    _stringName = name;
}

}  // namespace FiniteState
