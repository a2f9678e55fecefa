/*
 * A FadeTo fixed at 0 that starts from the target's current opacity; reversing yields a FadeIn,
 * not the earlier opacity.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine
{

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

}  // namespace engine
