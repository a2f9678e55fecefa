#pragma once
// A finite-state machine with integer-tagged states and events. Producers queue events with
// push_event; the owner calls process(), which hands each queued event to the current state and moves
// to the state it answers. The machine owns its states and events.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ml/FiniteState/Event.h"
#include "ml/FiniteState/State.h"
#include "ml/FiniteState/Types.h"

namespace FiniteState
{

class Machine
{
public:
    Machine() = default;
    virtual ~Machine() = default;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // A new state with an unused tag; a callable `onActivate` becomes its first activation callback.
    State& add_state(Tag tag, CallBack onActivate = {})
    {
        return add_state<State>(tag, std::move(onActivate));
    }
    // A new state of the derived class T, made with (machine, onActivate).
    template <class T>
    T& add_state(Tag tag, CallBack onActivate = {})
    {
        auto state = std::make_unique<T>(*this, std::move(onActivate));
        T& result = *state;
        result.set_name(tag);
        _states.push_back(std::move(state));
        index<State>(_stateByTag, tag, &result);
        return result;
    }
    // A new event with an unused tag.
    Event& add_event(Tag tag);

    // The state or event must exist.
    State& state(Tag tag) const;
    Event& event(Tag tag) const;
    // The first state or event with that name; it must exist.
    State& state(const std::string& name) const;
    Event& event(const std::string& name) const;
    bool is_exist_state(Tag tag) const { return findState(tag) != nullptr; }
    bool is_exist_state(const std::string& name) const { return findState(name) != nullptr; }
    bool is_exist_event(Tag tag) const { return findEvent(tag) != nullptr; }
    bool is_exist_event(const std::string& name) const { return findEvent(name) != nullptr; }

    // Makes the state current: the old current state is deactivated, then the new one activated.
    void start(Tag tag);
    // Null until started.
    State* current_state() const { return _current; }
    // Queues the event (it must exist) for the next process().
    void push_event(Tag tag);
    // Handles the events queued so far, oldest first; events queued meanwhile wait for the next call.
    // The machine must have been started.
    void process();
    bool has_pending_events() const { return !_queue.empty(); }
    // Counts the changes of any state's transitions (added or inherited), so that owners may keep what
    // they derive from the transitions until it changes.
    unsigned transitionsVersion() const { return _transitionsVersion; }
    void noteTransitionsChanged() { ++_transitionsVersion; }

private:
    // Small tags index a table; an entry is trusted only while its item still has that tag.
    template <class T>
    static void index(std::vector<T*>& table, Tag tag, T* item)
    {
        if (tag < 0 || tag >= kIndexedTags)
            return;
        if (table.size() <= static_cast<size_t>(tag))
            table.resize(static_cast<size_t>(tag) + 1, nullptr);
        table[static_cast<size_t>(tag)] = item;
    }
    static constexpr Tag kIndexedTags = 64;

    void set_state(State* state);
    State* findState(Tag tag) const;
    State* findState(const std::string& name) const;
    Event* findEvent(Tag tag) const;
    Event* findEvent(const std::string& name) const;

    State* _current = nullptr;
    std::vector<std::unique_ptr<State>> _states;
    std::vector<std::unique_ptr<Event>> _events;
    std::vector<State*> _stateByTag;
    std::vector<Event*> _eventByTag;
    std::deque<Event*> _queue;
    unsigned _transitionsVersion = 0;
};

}  // namespace FiniteState
