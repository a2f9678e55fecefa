/*
 * Blends the target's colour from the one read at start to a requested one, channel by channel;
 * the byte overload of create only packs its values into a Color3B.
 */
#include "engine/action/TintTo.h"

#include "engine/node/Node.h"

namespace engine
{

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* tint = new TintTo();
    return autoreleasedOrNull(tint, tint->init(duration, color));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b)
{
    return create(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color)
{
    _to = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to);
}

TintTo* TintTo::reverse() const
{
    return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (!_target)
        return;
    // Blends from the fixed _from rather than the current colour, so rounding to bytes does not
    // add up over frames.
    _target->setColor(Color3B(toByte(lerp(_from.r, _to.r, t)), toByte(lerp(_from.g, _to.g, t)),
                              toByte(lerp(_from.b, _to.b, t))));
}

}  // namespace engine
