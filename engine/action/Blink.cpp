/*
 * Switches the target's visibility from the progress t alone, so the frame rate does not shift the
 * phases.
 */
#include "engine/action/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"

namespace engine
{

Blink* Blink::create(float duration, int times)
{
    auto* blink = new Blink();
    return autoreleasedOrNull(blink, blink->init(duration, times));
}

bool Blink::init(float duration, int times)
{
    _times = std::max(0, times);
    return initWithDuration(duration);
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

Blink* Blink::reverse() const
{
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop()
{
    if (_target)
        _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!_target || _times == 0)
        return;
    // At t 1 the remainder below could be 0, which would leave the target hidden.
    if (t >= 1.f || t <= 0.f)
    {
        _target->setVisible(_originalVisible);
        return;
    }
    float slice = 1.f / static_cast<float>(_times);
    // With 2 times a slice is 0.5: t 0.6 leaves 0.1, under 0.25, so hidden; t 0.8 leaves 0.3, so
    // shown.
    _target->setVisible(std::fmod(t, slice) >= slice / 2.f);
}

}  // namespace engine
