/*
 * Interpolates linearly between two percentages and passes the result to the ProgressTimer found
 * by startWithTarget. Without such a target, update does nothing.
 */
#include "engine/sprite/ProgressFromTo.h"

#include "engine/base/Log.h"
#include "engine/sprite/ProgressTimer.h"

namespace engine
{

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* action = new ProgressFromTo();
    return autoreleasedOrNull(action, action->init(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage)
{
    _from = fromPercentage;
    _to = toPercentage;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(getDuration(), _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    // Only the end values are swapped; the duration stays.
    return create(getDuration(), _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
    if (!_timer && target)
        log("ProgressFromTo: the target is not a ProgressTimer");
}

void ProgressFromTo::update(float t)
{
    // From 20 to 80, t = 0.25 gives 35. Nothing is clamped here, since setPercentage limits the
    // value to 0..100 itself.
    if (_timer)
        _timer->setPercentage(_from + (_to - _from) * t);
}

}  // namespace engine
