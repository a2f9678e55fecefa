/*
 * Combines actions into one that can be run like a single action. Parts are not stepped: the
 * container's update starts, updates and stops them itself. Sequence turns t into seconds,
 * finishes the parts it has passed and updates the one it lands in; _index is the first part not
 * finished, _live the one started and not yet stopped. Spawn gives one t to parts padded to equal
 * length, and TargetedAction swaps the node. A stop that arrives during a container's update is
 * held back through StopGuard and holdStop until that update ends.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <utility>

namespace engine
{

DelayTime* DelayTime::create(float duration)
{
    auto* delay = new DelayTime();
    return autoreleasedOrNull(delay, delay->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

static constexpr size_t kNone = static_cast<size_t>(-1);

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    return autoreleasedOrNull(sequence, sequence->init(actions));
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    float total = 0.f;
    for (FiniteTimeAction* action : actions)
    {
        if (!action)
            return false;
        _actions.emplace_back(action);
        total += action->getDuration();
        // Running end times: parts of 0.5, 0 and 0.5 s give 0.5, 0.5 and 1.
        _ends.push_back(total);
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const
{
    return create(cloneAll(_actions));
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> parts;
    for (size_t i = _actions.size(); i-- > 0;)
    {
        FiniteTimeAction* reversed = _actions[i]->reverse();
        if (!reversed)
            return nullptr;
        parts.push_back(reversed);
    }
    return create(parts);
}

// No part starts here; each starts when time reaches it, and so reads the state the earlier parts
// left.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _index = 0;
    _live = kNone;
}

void Sequence::stop()
{
    if (holdStop())
        return;
    stopLive();
    ActionInterval::stop();
}

void Sequence::stopLive()
{
    if (_live == kNone)
        return;
    // Cleared first: the part's stop may stop this sequence again.
    size_t live = std::exchange(_live, kNone);
    _actions[live]->stop();
}

void Sequence::startPart(size_t index, Node* target)
{
    if (_live == index)
        return;
    stopLive();
    _actions[index]->startWithTarget(target);
    _live = index;
}

// With ends 0.5, 0.5 and 1, time 0.5 gives 2, so the instant part counts as passed; time 1 gives
// 3, one past the last part.
size_t Sequence::firstUnfinished(float time) const
{
    float tolerance = timeTolerance(_duration);
    for (size_t i = 0; i < _ends.size(); ++i)
        if (time < _ends[i] - tolerance)
            return i;
    return _ends.size();
}

// A part that a long frame jumps over still gets its start, update(1) and, unless it is the last,
// its stop.
void Sequence::finishUpTo(size_t index, Node* target)
{
    while (_index < index)
    {
        startPart(_index, target);
        _actions[_index]->update(1.f);
        ++_index;
        // The last part stays started until the sequence stops, so eased time can come back to it.
        if (_index < _actions.size())
            stopLive();
    }
}

// Returns true if update may go on into the part at index.
bool Sequence::goBackTo(size_t index)
{
    // A started instant part has done its work; nothing to rewind.
    if (_live == kNone || _actions[_live]->getDuration() <= 0.f)
        return false;
    // Reached when the last part was finished and eased time falls back into it: it is still
    // started, so it can go on.
    if (_live <= index)
    {
        _index = index;
        return true;
    }
    // Earlier parts were stopped when passed and cannot resume (a restart would take the node's state
    // now as their start): the started part waits at its start until time comes back to it.
    _actions[_live]->update(0.f);
    _index = _live;
    return false;
}

void Sequence::update(float t)
{
    Node* target = _target;
    if (!target || _actions.empty())
        return;
    StopGuard guard(*this);
    float time = t * _duration;
    size_t index = firstUnfinished(time);
    if (index < _index)
    {
        if (!goBackTo(index))
            return;
    }
    else
        finishUpTo(index, target);
    // A time below 0 can select an instant first part; the test avoids dividing by its zero
    // duration.
    if (index < _actions.size() && _actions[index]->getDuration() > 0.f)
    {
        FiniteTimeAction* part = _actions[index].get();
        float start = index > 0 ? _ends[index - 1] : 0.f;
        // With ends 0.5 and 1, time 0.75 is 0.25 s into the second part, so local is 0.5.
        float local = (time - start) / part->getDuration();
        startPart(index, target);
        // The tolerance lets a part begin a hair before its start time, so later parts are held at
        // 0; the first may go below 0.
        part->update(index > 0 ? std::max(0.f, local) : local);
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    return autoreleasedOrNull(spawn, spawn->init(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.f;
    for (FiniteTimeAction* action : actions)
    {
        if (!action)
            return false;
        longest = std::max(longest, action->getDuration());
    }
    // Padded so that one t suits all: a 1 s part beside a 3 s one becomes a 3 s Sequence whose
    // action is done at a third of the way.
    for (FiniteTimeAction* action : actions)
    {
        if (action->getDuration() < longest)
            _actions.emplace_back(
                Sequence::create(action, DelayTime::create(longest - action->getDuration())));
        else
            _actions.emplace_back(action);
    }
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    return create(cloneAll(_actions));
}

// A padded part reverses to delay first, so a 1 s action in a 3 s Spawn then runs from second 2 to
// second 3.
Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> parts;
    for (const auto& action : _actions)
    {
        FiniteTimeAction* reversed = action->reverse();
        if (!reversed)
            return nullptr;
        parts.push_back(reversed);
    }
    return create(parts);
}

// All parts start before any is updated, unlike in a Sequence.
void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (const auto& action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    if (holdStop())
        return;
    for (const auto& action : _actions)
        action->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (!_target)
        return;
    StopGuard guard(*this);
    for (const auto& action : _actions)
        action->update(t);
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    auto* targeted = new TargetedAction();
    return autoreleasedOrNull(targeted, targeted->init(target, action));
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action)
{
    if (!target || !action)
        return false;
    _forcedTarget = target;
    _inner = action;
    return initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::clone() const
{
    // The clone has its own inner action but works on the same node.
    return create(_forcedTarget.get(), _inner->clone());
}

TargetedAction* TargetedAction::reverse() const
{
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(_forcedTarget.get(), reversed) : nullptr;
}

// ActionManager files this action under the node it was run on, so pausing or removing goes by
// that node, not by the forced one.
void TargetedAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_forcedTarget.get());
}

void TargetedAction::stop()
{
    if (holdStop())
        return;
    _inner->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t)
{
    if (!_target)
        return;
    StopGuard guard(*this);
    _inner->update(t);
}

}  // namespace engine
