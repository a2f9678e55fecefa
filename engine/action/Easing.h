#pragma once
// Easing curves: progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1 (the Bezier curve: its
// first and last control values). Back curves overshoot below 0 or above 1 on the way.
namespace engine::easing
{

// t^rate.
float easeIn(float t, float rate);
// t^(1/rate).
float easeOut(float t, float rate);
// easeIn over the first half, its mirror over the second.
float easeInOut(float t, float rate);

float bounceIn(float t);
// Four falling bounces, the last of them at t = 1.
float bounceOut(float t);
float bounceInOut(float t);

// Pulls back by the standard overshoot (1.70158) before moving on.
float backIn(float t);
float backOut(float t);
// With the overshoot scaled by 1.525.
float backInOut(float t);

// 1 - cos(t * pi / 2).
float sineIn(float t);
// sin(t * pi / 2).
float sineOut(float t);
// (1 - cos(t * pi)) / 2.
float sineInOut(float t);

// The cubic Bezier polynomial with control values p0..p3 at t:
// (1-t)^3 p0 + 3 t (1-t)^2 p1 + 3 t^2 (1-t) p2 + t^3 p3.
float bezier(float t, float p0, float p1, float p2, float p3);

}  // namespace engine::easing
