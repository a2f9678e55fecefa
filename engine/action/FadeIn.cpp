/*
 * A FadeTo fixed at 255 that starts from the target's current opacity; its known end lets it offer
 * a reverse.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine
{

FadeIn* FadeIn::create(float duration)
{
    auto* fade = new FadeIn();
    return autoreleasedOrNull(fade, fade->init(duration, 255));
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

}  // namespace engine
