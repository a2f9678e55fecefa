/*
 * A wait carries nothing but its duration, so a copy and a reverse are each a fresh DelayTime of
 * the full _duration.
 */
#include "engine/action/DelayTime.h"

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

}  // namespace engine
