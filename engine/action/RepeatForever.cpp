/*
 * Adds frame time to _passTime and hands the inner action its share of the current pass,
 * restarting it whenever a pass ends. startWithTarget begins the first pass, and step relies on
 * one being in progress; only stop ends the cycle.
 */
#include "engine/action/RepeatForever.h"

#include "engine/action/ActionInterval.h"

namespace engine
{

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    auto* repeat = new RepeatForever();
    return autoreleasedOrNull(repeat, repeat->init(action));
}

bool RepeatForever::init(FiniteTimeAction* action)
{
    if (!action)
        return false;
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const
{
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _passTime = 0.0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (holdStop())
        return;
    if (_inner->getTarget())
        _inner->stop();
    Action::stop();
}

void RepeatForever::restartPass()
{
    // The end value must be applied before the restart, since a relative action takes it as its
    // new start.
    _inner->update(1.f);
    _inner->stop();
    _inner->startWithTarget(_target);
}

void RepeatForever::step(float dt)
{
    if (!_target)
        return;
    StopGuard guard(*this);
    float pass = _inner->getDuration();
    if (pass <= 0.f)
    {
        restartPass();
        return;
    }
    _passTime += dt;
    double tolerance = ActionInterval::timeTolerance(pass);
    while (_passTime >= pass - tolerance)
    {
        restartPass();
        // Carries the surplus over: with 0.5 s passes, 1.25 s restarts twice and leaves 0.25 s, so
        // the inner action gets 0.5.
        _passTime = _passTime > pass ? _passTime - pass : 0.0;
    }
    _inner->update(static_cast<float>(_passTime / pass));
}

}  // namespace engine
