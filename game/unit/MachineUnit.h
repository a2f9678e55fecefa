#pragma once
// The state machine every unit runs: ten states that carry the firing cycle of towers and the life of
// walking units, nine events, and transitions that each unit file declares for itself. The machine
// keeps the timers of the states and calls hooks on its owner when states begin and every frame.
#include <string>

#include "ml/FiniteState/MachineExt.h"
#include "ml/IntrusivePtr.h"

class Unit;

class MachineUnit : public MachineExt
{
public:
    enum State
    {
        state_enter = 1,
        state_sleep = 2,
        state_cocking = 3,
        state_relaxation = 4,
        state_readyfire = 5,
        state_charging = 6,
        state_waittarget = 7,
        state_move = 8,
        state_stop = 9,
        state_death = 10,
    };
    enum Event
    {
        event_seetarget = 1,
        event_ready = 2,
        event_charge = 3,
        event_notarget = 4,
        event_relax = 5,
        event_sleep = 6,
        event_move = 7,
        event_stop = 8,
        event_die = 9,
    };

    MachineUnit();
    ~MachineUnit() override;

    // Adds the states and events, binds their callbacks and starts in sleep. No transition is added.
    bool init();
    void load_params(const pugi::xml_node& element) override;
    // Reads a "machine_unit" element after checking that every state and event it names exists. A
    // wrong name is logged with `source` and nothing is read; the answer is then false.
    bool loadMachine(const pugi::xml_node& element, const std::string& source);

    // Queues seetarget (a unit) or notarget (null), keeps the unit as the target, processes the queue.
    virtual void capture_target(Unit* unit);
    virtual Unit* get_target() { return nullptr; }

    virtual void on_shoot(unsigned index) {}
    virtual void on_sleep(float duration) {}
    virtual void on_cocking(float duration) {}
    virtual void on_relaxation(float duration) {}
    virtual void on_readyfire(float delay) {}
    virtual void on_charging(float duration) {}
    virtual void on_waittarget(float duration) {}
    virtual void on_move() {}
    virtual void on_stop() {}
    virtual void on_die() {}
    virtual void on_die_finish() {}
    virtual void on_enter() {}
    virtual void move_update(float dt) {}
    virtual void stop_update(float dt) {}
    virtual void die_update(float dt) {}
    virtual void enter_update(float dt) {}
    virtual void readyfire_update(float dt) {}

    // Queue the event and process the queue at once.
    void move();
    void stop();
    void die();
    // Processes the queued events, then runs the current state's update (the one bound to the state).
    void update(float dt);
    // The death state ends on its next update.
    void dieStateFinish() { _timer = 0; }

    float getFireReadyDelay() const { return _fireReadyDelay; }
    void setFireReadyDelay(float delay) { _fireReadyDelay = delay; }
    // The tag of the current state; -1 before the machine starts.
    int currentState() const { return _currentTag; }
    bool isState(State state) const { return currentState() == state; }
    // The firing cycle an upgraded tower takes over from the one it replaces.
    float getStateTimer() const { return _timer; }
    void setStateTimer(float timer) { _timer = timer; }
    int getShotsLeft() const { return _shotsLeft; }
    void setShotsLeft(int shots) { _shotsLeft = shots; }
    int getChargeVolume() const { return _chargeVolume; }
    // The "duration" of the death state.
    float getDeathDuration() const { return _deathDuration; }

protected:
    // Asks the caches for the machine's current state, queue and timers.
    void prefetchMachine() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
        __builtin_prefetch(&_timer);
    }
    // The first target given to capture_target, or null.
    Unit* machineTarget() const { return _target.ptr(); }
    void dropMachineTarget();

private:
    void addStates();
    void addEvents();
    void bindTimed(State state, float MachineUnit::*duration, void (MachineUnit::*hook)(float), Event onEnd);
    void countDown(float dt, Event onEnd);
    void enterState(float duration);
    void updateReadyfire(float dt);
    void updateCharging(float dt);
    void updateEnter(float dt);
    void updateDeath(float dt);
    bool namesAreKnown(const pugi::xml_node& element, const std::string& source) const;
    // Whether seetarget or notarget has a transition from the current state.
    bool leadsSomewhere(Event event);

    float _cockingDuration = 0;
    float _relaxationDuration = 0;
    float _chargingDuration = 0;
    float _waittargetDuration = 0;
    float _fireReadyDelay = 0;
    bool _havetarget = true;
    int _shotsLeft = 0;
    int _chargeVolume = 0;
    float _deathDuration = 0;
    float _enterDuration = 0;
    float _timer = 0;
    int _currentTag = -1;
    // Per state tag, a bit when seetarget / notarget leads out of it; valid for one transitions version.
    unsigned _seetargetLeads = 0;
    unsigned _notargetLeads = 0;
    unsigned _targetNewsVersion = static_cast<unsigned>(-1);
    IntrusivePtr<Unit> _target;
    // The file being read, for log lines.
    std::string _source;
};
