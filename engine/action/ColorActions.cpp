/*
 * Moves opacity and colour away from the value read in startWithTarget, and switches visibility by
 * slices of the duration. Each opacity or colour update is computed afresh from that start value
 * and t, so rounding does not add up over frames, but changes others make to the same property
 * meanwhile are overwritten. The start is read anew on each run, so an action can run again from
 * another state. FadeIn and FadeOut are FadeTo with a fixed goal.
 */
#include "engine/action/ColorActions.h"

#include <algorithm>
#include <cmath>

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

// A Sequence or Spawn that holds this action cannot be reversed either and returns null.
FadeTo* FadeTo::reverse() const
{
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!_target)
        return;
    // Fading from 255 to 0, t 0.5 gives 127.5, which rounds to 128.
    _target->setOpacity(toByte(lerp(_from, _to, t)));
}

// Begins at the current opacity: a node at 100 goes from 100 to 255 and does not drop to 0 first.
FadeIn* FadeIn::create(float duration)
{
    auto* fade = new FadeIn();
    return autoreleasedOrNull(fade, fade->init(duration, 255));
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

// The reverse ends at 0, not at the opacity the node had before fading in.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new FadeOut();
    return autoreleasedOrNull(fade, fade->init(duration, 0));
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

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
    _target->setColor(Color3B(toByte(lerp(_from.r, _to.r, t)), toByte(lerp(_from.g, _to.g, t)),
                              toByte(lerp(_from.b, _to.b, t))));
}

TintBy* TintBy::create(float duration, int dr, int dg, int db)
{
    auto* tint = new TintBy();
    return autoreleasedOrNull(tint, tint->init(duration, dr, dg, db));
}

bool TintBy::init(float duration, int dr, int dg, int db)
{
    // Deltas are kept as given, negative or large; clamping happens only in update.
    _dr = dr;
    _dg = dg;
    _db = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const
{
    return create(_duration, _dr, _dg, _db);
}

// Does not undo a clamped tint: 200 plus 100 stops at 255, and minus 100 then gives 155.
TintBy* TintBy::reverse() const
{
    return create(_duration, -_dr, -_dg, -_db);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t)
{
    if (!_target)
        return;
    // From 200 with delta 100, t 0.5 gives 250 and t 1 gives 300, clamped to 255.
    auto channel = [t](uint8_t from, int delta) { return toByte(from + static_cast<float>(delta) * t); };
    _target->setColor(Color3B(channel(_from.r, _dr), channel(_from.g, _dg), channel(_from.b, _db)));
}

Blink* Blink::create(float duration, int times)
{
    auto* blink = new Blink();
    return autoreleasedOrNull(blink, blink->init(duration, times));
}

bool Blink::init(float duration, int times)
{
    // A negative count becomes 0, which update tests before using it as a divisor.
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
    if (t >= 1.f || t <= 0.f)
    {
        _target->setVisible(_originalVisible);
        return;
    }
    float slice = 1.f / static_cast<float>(_times);
    // With 4 times a slice is 0.25: t 0.3 leaves 0.05, under 0.125, so hidden; t 0.4 leaves 0.15,
    // so shown.
    _target->setVisible(std::fmod(t, slice) >= slice / 2.f);
}

}  // namespace engine
