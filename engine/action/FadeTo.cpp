/*
 * Blends opacity from the value read at start to a fixed end value.
 */
#include "engine/action/FadeTo.h"

#include "engine/node/Node.h"

namespace engine
{

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new FadeTo();
    return autoreleasedOrNull(fade, fade->init(duration, opacity));
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    _to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _to);
}

FadeTo* FadeTo::reverse() const
{
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read on each start, so a rerun fades from the current opacity.
    _from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!_target)
        return;
    // Computed from both ends, not from the last step, so rounding does not build up.
    _target->setOpacity(toByte(lerp(_from, _to, t)));
}

}  // namespace engine
