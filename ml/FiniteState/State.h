#pragma once
// A state of a machine: where each event leads from here, the states whose transitions it falls back
// on, and what runs when it becomes current, stops being current, or is updated.
#include <string>
#include <vector>

#include "ml/FiniteState/Types.h"

namespace FiniteState
{
class Event;
class Machine;

class State
{
public:
    using UpdateCallBack = std::function<void(void*)>;

    // A callable `onActivate` becomes the first activation callback.
    explicit State(Machine& machine, CallBack onActivate = {});
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Records that the event leads from here to the state; the first transition of an event wins, so a
    // second one changes nothing and answers false.
    virtual bool add_transition(Tag event, Tag state);
    // Falls back on that state's transitions for events beyond this state's table; the state inherited
    // last is asked first.
    virtual void inherit_transitions(Tag state);
    // The tag of the state the event leads to, or -1.
    virtual Tag process(const Event& event);
    // The same by the event's tag.
    Tag transition(Tag event) const;
    // Runs the update callback, when there is one, with the pointer.
    virtual void update(void* pointer);
    virtual void onActivate();
    virtual void onDeactivate();

    // A function that is not callable is ignored.
    void add_onActivateCallBack(CallBack callback);
    void add_onDeactivateCallBack(CallBack callback);
    void clear_onActivateCallBack() { _onActivate.clear(); }
    void clear_onDeactivateCallBack() { _onDeactivate.clear(); }
    void set_updateCallback(UpdateCallBack callback) { _update = std::move(callback); }

    // The tag must not be used by another state of the machine.
    void set_name(Tag tag);
    // The name must not be used by another state of the machine.
    void set_string_name(const std::string& name);
    Tag get_name() const { return _name; }
    const std::string& get_string_name() const { return _stringName; }
    Machine& machine() const { return _machine; }

private:
    // A copy runs, so callbacks may change the lists.
    static void run(std::vector<CallBack> callbacks);

    Machine& _machine;
    std::string _stringName;
    Tag _name = -1;
    std::vector<Tag> _transitions;
    std::vector<Tag> _inherited;
    std::vector<CallBack> _onActivate;
    std::vector<CallBack> _onDeactivate;
    UpdateCallBack _update;
};

}  // namespace FiniteState
