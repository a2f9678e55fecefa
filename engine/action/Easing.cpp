/*
 * Stateless curve functions that map progress to eased progress. The in and in-out bounces are
 * built from bounceOut by mirroring and halving, so a change to bounceOut alters all three.
 */
#include "engine/action/Easing.h"

#include <cmath>

namespace engine::easing
{

static constexpr float kPi = 3.14159265358979323846f;
static constexpr float kBackOvershoot = 1.70158f;

// The fixed curves meet their ends exactly: a finished action lands on its end value.
static bool isEnd(float t)
{
    return t == 0.f || t == 1.f;
}

float easeIn(float t, float rate)
{
    return std::pow(t, rate);
}

float easeOut(float t, float rate)
{
    return std::pow(t, 1.f / rate);
}

float easeInOut(float t, float rate)
{
    t *= 2.f;
    if (t < 1.f)
        return 0.5f * std::pow(t, rate);
    // At rate 2, progress 0.25 gives 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float bounceOut(float t)
{
    if (isEnd(t))
        return t;
    // k is 2.75 squared, so the first parabola reaches 1 at t = 1/2.75. Each later piece is
    // centred on its own low point, and its added constant brings it back to 1 at the joins.
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f)
        return k * t * t;
    if (t < 2.f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t)
{
    return 1.f - bounceOut(1.f - t);
}

float bounceInOut(float t)
{
    if (t < 0.5f)
        return 0.5f * bounceIn(t * 2.f);
    return 0.5f * bounceOut(t * 2.f - 1.f) + 0.5f;
}

float backIn(float t)
{
    if (isEnd(t))
        return t;
    // Negative until t is about 0.63; at 0.5 it is about -0.088.
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

float backOut(float t)
{
    if (isEnd(t))
        return t;
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

float backInOut(float t)
{
    if (isEnd(t))
        return t;
    constexpr float overshoot = kBackOvershoot * 1.525f;
    t *= 2.f;
    if (t < 1.f)
        return t * t * ((overshoot + 1.f) * t - overshoot) / 2.f;
    // Shifts the second half to [-1, 0); at the midpoint this gives 0.5.
    t -= 2.f;
    return t * t * ((overshoot + 1.f) * t + overshoot) / 2.f + 1.f;
}

float sineIn(float t)
{
    if (isEnd(t))
        return t;
    // The float cosine of pi / 2 is not exactly 0, hence the end check.
    return 1.f - std::cos(t * kPi / 2.f);
}

float sineOut(float t)
{
    if (isEnd(t))
        return t;
    return std::sin(t * kPi / 2.f);
}

float sineInOut(float t)
{
    if (isEnd(t))
        return t;
    return 0.5f * (1.f - std::cos(t * kPi));
}

float bezier(float t, float p0, float p1, float p2, float p3)
{
    float u = 1.f - t;
    return u * u * u * p0 + 3.f * t * u * u * p1 + 3.f * t * t * u * p2 + t * t * t * p3;
}

}  // namespace engine::easing
