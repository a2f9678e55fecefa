/*
 * Runs parts side by side by passing them all the same fraction t. That works because init pads
 * shorter parts with a delay up to the longest duration.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"

namespace engine
{

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    return autoreleasedOrNull(spawn, spawn->init(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    // The first loop finds the longest part and rejects a null before any part is stored.
    float longest = 0.f;
    for (FiniteTimeAction* action : actions)
    {
        if (!action)
            return false;
        longest = std::max(longest, action->getDuration());
    }
    for (FiniteTimeAction* action : actions)
    {
        // With parts of 1 s and 3 s, the first becomes a sequence of itself and a 2 s delay.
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

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> parts;
    for (const auto& action : _actions)
    {
        // A padded part is a sequence, whose reverse puts the delay first, so a short part plays
        // at the end of the reversed run.
        FiniteTimeAction* reversed = action->reverse();
        if (!reversed)
            return nullptr;
        parts.push_back(reversed);
    }
    return create(parts);
}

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
    // A part such as RemoveSelf can get this action stopped during the loop, so the guard has to
    // cover all parts.
    StopGuard guard(*this);
    for (const auto& action : _actions)
        action->update(t);
}

}  // namespace engine
