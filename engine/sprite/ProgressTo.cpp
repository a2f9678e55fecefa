/*
 * A ProgressFromTo whose start value, 0 at creation, is replaced by the timer's current percentage
 * on each start.
 */
#include "engine/sprite/ProgressTo.h"

#include "engine/sprite/ProgressTimer.h"

namespace engine
{

ProgressTo* ProgressTo::create(float duration, float toPercentage)
{
    auto* action = new ProgressTo();
    return autoreleasedOrNull(action, action->init(duration, 0.f, toPercentage));
}

ProgressTo* ProgressTo::clone() const
{
    return create(getDuration(), _to);
}

void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    // The base call above has to come first, as it sets _timer.
    if (_timer)
        _from = _timer->getPercentage();
}

}  // namespace engine
