/*
 * Runs a unit's firing and life cycle as a state machine. init registers the states and events and
 * binds hooks and timers, so loadMachine can afterwards check and read a unit file against them.
 * Each update first processes the queued events, then runs the update of the state recorded in
 * _currentTag. The timed states share one countdown, _timer, set on entry; when it runs out an
 * event is queued, and the state changes when the queue is next processed. Targets arrive through
 * capture_target, which drops news that the current state has no transition for.
 */
#include "game/unit/MachineUnit.h"

#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"

namespace
{

struct Name
{
    int tag;
    const char* text;
};

// The texts are the words a unit file must use, since namesAreKnown looks names up by string.
// leadsSomewhere walks this table too and uses the tags as bit positions, so a new tag has to stay
// below 32.
const Name kStates[] = {
    {MachineUnit::state_enter, "enter"},
    {MachineUnit::state_sleep, "sleep"},
    {MachineUnit::state_cocking, "cocking"},
    {MachineUnit::state_relaxation, "relaxation"},
    {MachineUnit::state_readyfire, "readyfire"},
    {MachineUnit::state_charging, "charging"},
    {MachineUnit::state_waittarget, "waittarget"},
    {MachineUnit::state_move, "move"},
    {MachineUnit::state_stop, "stop"},
    {MachineUnit::state_death, "death"},
};

const Name kEvents[] = {
    {MachineUnit::event_seetarget, "seetarget"},
    {MachineUnit::event_ready, "ready"},
    {MachineUnit::event_charge, "charge"},
    {MachineUnit::event_notarget, "notarget"},
    {MachineUnit::event_relax, "relax"},
    {MachineUnit::event_sleep, "sleep"},
    {MachineUnit::event_move, "move"},
    {MachineUnit::event_stop, "stop"},
    {MachineUnit::event_die, "die"},
};

// The fallback is 0, and a timed state with duration 0 ends on its first update.
float duration(const CatalogueReader& reader, const pugi::xml_node& params, const char* child)
{
    return reader.getFloat(params.child(child), "duration", 0, std::string("machine_unit/params/") + child);
}

}  // namespace

MachineUnit::MachineUnit() = default;

MachineUnit::~MachineUnit() = default;

bool MachineUnit::init()
{
    // States and events come before start, which needs state_sleep to exist.
    addStates();
    addEvents();
    start(state_sleep);
    return true;
}

void MachineUnit::addStates()
{
    for (const Name& name : kStates)
    {
        // First of the state's callbacks: the hooks it runs already see the state as current.
        const int tag = name.tag;
        add_state(tag, [this, tag] { _currentTag = tag; }).set_string_name(name.text);
    }
    // These three do nothing in their update but count down, so one helper binds them; relaxation,
    // for instance, ends by queuing event_sleep.
    bindTimed(state_cocking, &MachineUnit::_cockingDuration, &MachineUnit::on_cocking, event_ready);
    bindTimed(state_relaxation, &MachineUnit::_relaxationDuration, &MachineUnit::on_relaxation, event_sleep);
    bindTimed(state_waittarget, &MachineUnit::_waittargetDuration, &MachineUnit::on_waittarget, event_relax);
    // Plain lambdas of `this` alone: a std::function keeps them without an allocation of its own.
    state(state_move).add_onActivateCallBack([this] { on_move(); });
    // The time step travels as an untyped pointer, so whoever calls a state's update must pass the
    // address of a float.
    state(state_move).set_updateCallback([this](void* dt) { move_update(*static_cast<float*>(dt)); });
    state(state_stop).add_onActivateCallBack([this] { on_stop(); });
    state(state_stop).set_updateCallback([this](void* dt) { stop_update(*static_cast<float*>(dt)); });
    state(state_sleep)
        .add_onActivateCallBack(
            [this]
            {
                _timer = 0;
                on_sleep(0);
            });
    state(state_readyfire)
        .add_onActivateCallBack(
            [this]
            {
                // The timer starts at 0, not at the delay, so the first shot falls on the first
                // update after entry; the hook still gets the delay between shots.
                _timer = 0;
                on_readyfire(_fireReadyDelay);
            });
    state(state_readyfire)
        .set_updateCallback([this](void* dt) { updateReadyfire(*static_cast<float*>(dt)); });
    state(state_charging)
        .add_onActivateCallBack(
            [this]
            {
                // Not bound through bindTimed because the end of charging also refills the shots,
                // see updateCharging.
                _timer = _chargingDuration;
                on_charging(_chargingDuration);
            });
    state(state_charging).set_updateCallback([this](void* dt) { updateCharging(*static_cast<float*>(dt)); });
    state(state_enter)
        .add_onActivateCallBack(
            [this]
            {
                _timer = _enterDuration;
                on_enter();
            });
    state(state_enter).set_updateCallback([this](void* dt) { updateEnter(*static_cast<float*>(dt)); });
    state(state_death)
        .add_onActivateCallBack(
            [this]
            {
                _timer = _deathDuration;
                on_die();
            });
    state(state_death).set_updateCallback([this](void* dt) { updateDeath(*static_cast<float*>(dt)); });
    // Tied to leaving the state, not to the timer: without a transition out of death on
    // event_stop, the end of the countdown would never reach on_die_finish.
    state(state_death).add_onDeactivateCallBack([this] { on_die_finish(); });
}

void MachineUnit::addEvents()
{
    for (const Name& name : kEvents)
        add_event(name.tag).set_string_name(name.text);
}

// Takes the duration as a pointer to the member, so its value is read on each entry. Binding
// happens in init, before load_params has filled the durations, and a copy made here would stay 0.
void MachineUnit::bindTimed(State tag, float MachineUnit::*length, void (MachineUnit::*hook)(float),
                            Event onEnd)
{
    FiniteState::State& s = state(tag);
    s.add_onActivateCallBack(
        [this, length, hook]
        {
            _timer = this->*length;
            (this->*hook)(this->*length);
        });
    s.set_updateCallback([this, onEnd](void* dt) { countDown(*static_cast<float*>(dt), onEnd); });
}

void MachineUnit::countDown(float dt, Event onEnd)
{
    // The event is just queued here. If the state has no transition for it, the timer stays at or
    // below 0 and the event is queued again on the next update.
    _timer -= dt;
    if (_timer <= 0)
        push_event(onEnd);
}

void MachineUnit::updateReadyfire(float dt)
{
    // Runs before the target check, so a hook that drops the target ends the firing in this same
    // frame.
    readyfire_update(dt);
    // With havetarget off in the unit file the unit goes on firing without a target.
    if (_havetarget && !_target)
    {
        push_event(event_notarget);
        return;
    }
    _timer -= dt;
    if (_timer > 0)
        return;
    // Checked after the delay has run out, so the last shot is followed by a full delay before
    // charging. With volume 2 and delay 0.5 the shots fall at about 0 and 0.5 seconds and the
    // charge event at about 1.
    if (_shotsLeft < 1)
    {
        push_event(event_charge);
        return;
    }
    // Added, not assigned, to carry the overshoot: a timer at -0.02 with delay 0.5 becomes 0.48,
    // which keeps the average rate independent of the frame length. At most one shot is fired per
    // update.
    _timer += _fireReadyDelay;
    // The index counts up from 0: with volume 3 and 3, 2, 1 shots left it is 0, 1, 2. The hook
    // runs before the count drops, so getShotsLeft still includes this shot.
    on_shoot(static_cast<unsigned>(_chargeVolume - _shotsLeft));
    _shotsLeft -= 1;
}

void MachineUnit::updateCharging(float dt)
{
    _timer -= dt;
    if (_timer > 0)
        return;
    // The refill does not wait for the transition, so readyfire finds a full charge when it is
    // entered.
    push_event(event_ready);
    _shotsLeft = _chargeVolume;
}

void MachineUnit::updateEnter(float dt)
{
    _timer -= dt;
    // The hook runs between the countdown and the check, so one that sets the timer to 0 ends the
    // state in the same update. updateDeath keeps the same order.
    enter_update(dt);
    if (_timer <= 0)
        push_event(event_stop);
}

void MachineUnit::updateDeath(float dt)
{
    _timer -= dt;
    die_update(dt);
    if (_timer <= 0)
        push_event(event_stop);
}

void MachineUnit::load_params(const pugi::xml_node& element)
{
    const CatalogueReader reader(_source.empty() ? std::string("unit") : _source);
    pugi::xml_node readyfire = element.child("state_readyfire");
    const std::string entry = "machine_unit/params/state_readyfire";
    _chargeVolume = reader.getInt(readyfire, "charge_volume", 0, entry);
    // Loading also fills the charge, so the unit can fire without charging first.
    _shotsLeft = _chargeVolume;
    _fireReadyDelay = reader.getFloat(readyfire, "delay", 0, entry);
    pugi::xml_attribute havetarget = readyfire.attribute("havetarget");
    // A missing attribute means the unit needs a target to fire.
    _havetarget = havetarget ? strTo<bool>(havetarget.value()) : true;
    _waittargetDuration = duration(reader, element, "state_waittarget");
    _cockingDuration = duration(reader, element, "state_cocking");
    _chargingDuration = duration(reader, element, "state_charging");
    _relaxationDuration = duration(reader, element, "state_relaxation");
    _deathDuration = duration(reader, element, "state_death");
    _enterDuration = duration(reader, element, "state_enter");
}

bool MachineUnit::loadMachine(const pugi::xml_node& element, const std::string& source)
{
    // The check comes first so that a wrong name leaves the machine as it was.
    if (!namesAreKnown(element, source))
        return false;
    // Set just for the time of the load, so that load_params can name the file.
    _source = source;
    MachineExt::load(element);
    _source.clear();
    return true;
}

bool MachineUnit::namesAreKnown(const pugi::xml_node& element, const std::string& source) const
{
    bool known = true;
    // Logs and carries on instead of returning, so one run reports all the wrong names in the
    // element.
    auto check = [&](bool exists, const char* kind, const std::string& name)
    {
        if (exists)
            return;
        engine::log("%s: machine_unit names an unknown %s [%s]", source.c_str(), kind, name.c_str());
        known = false;
    };
    for (pugi::xml_node transition : element.child("transitions").children())
    {
        if (transition.type() != pugi::node_element)
            continue;
        check(is_exist_state(std::string(transition.name())), "state", transition.name());
        // A transition is written as an element named after the state it leaves, with the event as
        // attribute name and the new state as value: <readyfire notarget="relaxation"/>. Only the
        // first attribute is looked at.
        if (pugi::xml_attribute event = transition.first_attribute())
        {
            check(is_exist_event(std::string(event.name())), "event", event.name());
            check(is_exist_state(std::string(event.value())), "state", event.value());
        }
    }
    const std::string start = element.attribute("start_state").as_string();
    if (!start.empty())
        check(is_exist_state(start), "state", start);
    return known;
}

void MachineUnit::capture_target(Unit* unit)
{
    const Event event = unit ? event_seetarget : event_notarget;
    // Stored before the early return below, so the target is up to date even when the event is
    // dropped.
    _target = unit;
    // Every unit hears this every frame; usually it leads nowhere and nothing waits in the queue.
    if (!has_pending_events() && !leadsSomewhere(event))
        return;
    push_event(event);
    process();
}

// Keeps one bit per state tag for each of the two events, so the usual answer is a shift and a
// mask. A seetarget transition out of sleep (tag 2) sets bit 2, value 4; in sleep, 4 >> 2 & 1
// gives 1. The masks are rebuilt when the version of the transitions changes.
bool MachineUnit::leadsSomewhere(Event event)
{
    if (_targetNewsVersion != transitionsVersion())
    {
        _seetargetLeads = 0;
        _notargetLeads = 0;
        for (const Name& name : kStates)
        {
            const FiniteState::State& s = state(name.tag);
            if (s.transition(event_seetarget) != -1)
                _seetargetLeads |= 1u << name.tag;
            if (s.transition(event_notarget) != -1)
                _notargetLeads |= 1u << name.tag;
        }
        _targetNewsVersion = transitionsVersion();
    }
    // Before the machine starts the tag is -1, which cannot be a shift count; the event is then
    // let through.
    if (_currentTag < 0)
        return true;
    const unsigned leads = event == event_seetarget ? _seetargetLeads : _notargetLeads;
    return (leads >> _currentTag & 1u) != 0;
}

void MachineUnit::dropMachineTarget()
{
    // Sends no event. A unit in readyfire that needs a target queues notarget on its next update.
    _target.reset();
}

void MachineUnit::move()
{
    push_event(event_move);
    process();
}

void MachineUnit::stop()
{
    push_event(event_stop);
    process();
}

void MachineUnit::die()
{
    push_event(event_die);
    process();
}

void MachineUnit::update(float dt)
{
    // Comes first, so events queued during the last frame change the state before an update is
    // chosen.
    process();
    // The states' own updates, called directly: every unit runs this every frame, and the state objects
    // need not be touched for it.
    switch (_currentTag)
    {
        // These cases must match the update callbacks bound in addStates; a change to one needs
        // the same change in the other.
        case state_enter:
            updateEnter(dt);
            break;
        case state_cocking:
            countDown(dt, event_ready);
            break;
        case state_relaxation:
            countDown(dt, event_sleep);
            break;
        case state_readyfire:
            updateReadyfire(dt);
            break;
        case state_charging:
            updateCharging(dt);
            break;
        case state_waittarget:
            countDown(dt, event_relax);
            break;
        case state_move:
            move_update(dt);
            break;
        case state_stop:
            stop_update(dt);
            break;
        case state_death:
            updateDeath(dt);
            break;
        // Sleep has no update, and tag -1 means that no state has been entered yet.
        default:
            break;
    }
}
