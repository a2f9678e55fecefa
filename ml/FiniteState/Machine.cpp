#include "ml/FiniteState/Machine.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <type_traits>

namespace FiniteState
{

namespace
{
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
    Event& result = *event;
    result.set_name(tag);
    _events.push_back(std::move(event));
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
    std::deque<Event*> events;
    events.swap(_queue);
    for (Event* event : events)
    {
        Tag target = _current->process(*event);
        if (State* state = target == -1 ? nullptr : findState(target))
            set_state(state);
    }
}

void Machine::set_state(State* state)
{
    TD_ASSERT(state != nullptr);
    if (_current)
        _current->onDeactivate();
    _current = state;
    _current->onActivate();
}

State* Machine::findState(Tag tag) const
{
    return findIn(_states, tag);
}

State* Machine::findState(const std::string& name) const
{
    return findIn(_states, name);
}

Event* Machine::findEvent(Tag tag) const
{
    return findIn(_events, tag);
}

Event* Machine::findEvent(const std::string& name) const
{
    return findIn(_events, name);
}

}  // namespace FiniteState
