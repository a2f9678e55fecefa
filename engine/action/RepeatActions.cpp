/*
 * Plays an inner action pass after pass: Repeat works out the pass from the fraction it is given,
 * RepeatForever from seconds it adds up itself. Both stop and restart the inner action between
 * passes, so a relative action starts each pass from where the last one left the target. A
 * StopGuard spans the inner calls, and stop leaves the inner action alone while holdStop returns
 * true.
 */
#include "engine/action/RepeatActions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionInterval.h"

namespace engine
{

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* repeat = new Repeat();
    return autoreleasedOrNull(repeat, repeat->init(action, times));
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action)
        return false;
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const
{
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

// Only resets the counters; the inner action is started by startPass once update reaches a pass.
void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _finished = 0;
    _innerStarted = false;
}

void Repeat::stop()
{
    if (holdStop())
        return;
    stopPass();
    ActionInterval::stop();
}

void Repeat::startPass()
{
    if (_innerStarted)
        return;
    _inner->startWithTarget(_target);
    _innerStarted = true;
}

void Repeat::stopPass()
{
    if (!_innerStarted)
        return;
    _innerStarted = false;
    _inner->stop();
}

// Counts whole passes in time; the tolerance lets a sum that rounding left just short of a
// boundary count as finished. The clamp comes before the cast because a negative float has no
// defined unsigned value. With 3 passes of 2 s, 4.5 s gives 2 and -0.5 s gives 0.
unsigned Repeat::passesFinished(float time) const
{
    float pass = _inner->getDuration();
    if (pass <= 0.f)
        return _times;
    float passes = std::floor((time + timeTolerance(_duration)) / pass);
    return static_cast<unsigned>(std::clamp(passes, 0.f, static_cast<float>(_times)));
}

void Repeat::update(float t)
{
    if (!_target || _times == 0)
        return;
    StopGuard guard(*this);
    float time = t * _duration;
    unsigned finished = passesFinished(time);
    if (finished < _finished)
    {
        // Eased time went back. The last pass stays started after it finishes, so it can resume;
        // an earlier pass was stopped, so the current one goes back to its start.
        bool intoLastPass = _finished == _times && finished == _times - 1 && _innerStarted;
        if (!intoLastPass)
        {
            if (_innerStarted)
                _inner->update(0.f);
            return;
        }
        _finished = finished;
    }
    // The unsigned difference cannot wrap: a smaller finished has either returned above or been
    // copied to _finished. Going from 0 to 5000 sets _finished to 4000, and the loop runs the last
    // 1000.
    if (finished - _finished > kMaxPassesPerStep)
    {
        // Passes beyond the frame's budget are skipped, not run.
        stopPass();
        _finished = finished - kMaxPassesPerStep;
    }
    while (_finished < finished)
    {
        startPass();
        _inner->update(1.f);
        ++_finished;
        if (_finished < _times)
            stopPass();
    }
    if (finished < _times)
    {
        float pass = _inner->getDuration();
        // With 2 s passes, 4.5 s is 0.25 into the third. A time counted as finished by tolerance
        // gives a value just below 0, hence the max; the first pass keeps negatives, so an
        // undershooting ease reaches the inner action.
        float local = (time - static_cast<float>(finished) * pass) / pass;
        startPass();
        _inner->update(finished > 0 ? std::max(0.f, local) : local);
    }
}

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
    double tolerance = ActionInterval::timeTolerance(pass);
    if (pass <= tolerance)
    {
        restartPass();
        return;
    }
    _passTime += dt;
    // Caps the backlog: with a pass of 0.01 s at most 10 s are kept, and the rest is dropped.
    const double budget = static_cast<double>(pass) * kMaxPassesPerStep;
    if (_passTime > budget)
        _passTime = budget;
    while (_passTime >= pass - tolerance)
    {
        restartPass();
        _passTime = _passTime > pass ? _passTime - pass : 0.0;
    }
    _inner->update(static_cast<float>(_passTime / pass));
}

}  // namespace engine
