/*
 * Runs a state machine on queued events. push_event() looks an event up and queues it; process()
 * passes the queued events to the current state, whose answer is the tag of the state to enter
 * next. start() must come first, since process() asserts that there is a current state. Lookups by
 * tag try an index table before a linear search, while lookups by name always search.
 */
#include "ml/FiniteState/Machine.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <type_traits>

namespace FiniteState
{

namespace
{
// The key type picks the comparison at compile time: a std::string is compared with the name,
// anything else with the tag. Null means no match.
template <class T, class Key>
T* findIn(const std::vector<std::unique_ptr<T>>& items, const Key& key)
{
    for (const auto& item : items)
    {
        if constexpr (std::is_same_v<Key, std::string>)
        {
            if (item->get_string_name() == key)
                return item.get();
        }
        else if (item->get_name() == key)
            return item.get();
    }
    return nullptr;
}

// Names come from code and from the XML of a machine; an unknown one is named before the program stops.
template <class T>
T& found(T* item, const char* kind, const std::string& name)
{
    if (!item)
        engine::log("FiniteState: no %s [%s] in the machine", kind, name.c_str());
    TD_ASSERT(item != nullptr);
    return *item;
}
}  // namespace

Event& Machine::add_event(Tag tag)
{
    auto event = std::make_unique<Event>(*this);
    // The reference stays valid after the move below, because only the owning pointer changes
    // hands, not the event.
    Event& result = *event;
    result.set_name(tag);
    _events.push_back(std::move(event));
    index(_eventByTag, tag, &result);
    return result;
}

State& Machine::state(Tag tag) const
{
    return found(findState(tag), "state", std::to_string(tag));
}

Event& Machine::event(Tag tag) const
{
    return found(findEvent(tag), "event", std::to_string(tag));
}

State& Machine::state(const std::string& name) const
{
    return found(findState(name), "state", name);
}

Event& Machine::event(const std::string& name) const
{
    return found(findEvent(name), "event", name);
}

void Machine::start(Tag tag)
{
    set_state(&state(tag));
}

void Machine::push_event(Tag tag)
{
    _queue.push_back(&event(tag));
}

void Machine::process()
{
    TD_ASSERT(_current != nullptr);
    if (_queue.empty())
        return;
    // The batch taken now; a few events (the usual case) need no allocation.
    Event* few[4];
    std::vector<Event*> many;
    Event** batch = few;
    const size_t count = _queue.size();
    if (count > 4)
    {
        many.assign(_queue.begin(), _queue.end());
        batch = many.data();
    }
    else
        std::copy(_queue.begin(), _queue.end(), few);
    // The queue is emptied before any event is handled, so events pushed by the states during the
    // loop wait for the next process() call.
    _queue.clear();
    for (size_t i = 0; i < count; ++i)
    {
        // Each event goes to the state current at that moment, so an earlier event of the batch
        // can change who handles a later one. A target of -1, or a tag without a state, leaves the
        // current state in place.
        Tag target = _current->process(*batch[i]);
        if (State* state = target == -1 ? nullptr : findState(target))
            set_state(state);
    }
}

void Machine::set_state(State* state)
{
    TD_ASSERT(state != nullptr);
    // During onDeactivate() the old state is still current, and during onActivate() the new one
    // already is. The first start has nothing to deactivate.
    if (_current)
        _current->onDeactivate();
    _current = state;
    _current->onActivate();
}

State* Machine::findState(Tag tag) const
{
    if (tag >= 0 && static_cast<size_t>(tag) < _stateByTag.size())
        if (State* state = _stateByTag[static_cast<size_t>(tag)]; state && state->get_name() == tag)
            return state;
    return findIn(_states, tag);
}

State* Machine::findState(const std::string& name) const
{
    return findIn(_states, name);
}

Event* Machine::findEvent(Tag tag) const
{
    // set_name() can change a tag after the event was indexed, so a table entry counts only if its
    // tag still matches; otherwise the full search decides.
    if (tag >= 0 && static_cast<size_t>(tag) < _eventByTag.size())
        if (Event* event = _eventByTag[static_cast<size_t>(tag)]; event && event->get_name() == tag)
            return event;
    return findIn(_events, tag);
}

Event* Machine::findEvent(const std::string& name) const
{
    return findIn(_events, name);
}

}  // namespace FiniteState
