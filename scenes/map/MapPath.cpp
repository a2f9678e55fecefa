/*
 * Turns a cubic Bezier curve into a row of dots in two passes. The first samples the curve, with
 * Curve::refine halving pieces where the direction turns, so bends get more samples than straight
 * stretches. The second walks those samples in order and lays the dots.
 */
#include "scenes/map/MapPath.h"

#include <cmath>

namespace
{
const float kStep = 18.f;
// Curve pieces shorter than this are not split further.
const float kMinPiece = 5.f;
const float kMaxRatioChange = 0.2f;
// A piece is split at most this deep, so that a degenerate curve cannot recurse without end.
const int kMaxDepth = 12;

struct Sample
{
    float t;
    engine::Vec2 point;
};

engine::Vec2 bezier(const engine::Vec2& a, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& b,
                    float t)
{
    const float u = 1.f - t;
    return a * (u * u * u) + c1 * (3.f * t * u * u) + c2 * (3.f * t * t * u) + b * (t * t * t);
}

// The slope as x over y; a piece with no change in y yields 0 instead of a division by zero.
float ratio(const engine::Vec2& d)
{
    return d.y == 0.f ? 0.f : d.x / d.y;
}

struct Curve
{
    engine::Vec2 a, c1, c2, b;
    engine::Vec2 at(float t) const { return bezier(a, c1, c2, b, t); }

    // Appends the samples after p up to and including q, splitting where the direction turns.
    void refine(const Sample& p, const Sample& q, int depth, std::vector<Sample>& out) const
    {
        const float m = (p.t + q.t) / 2.f;
        const Sample r{m, at(m)};
        const bool turns = std::fabs(ratio(r.point - p.point) - ratio(q.point - r.point)) > kMaxRatioChange;
        if (depth < kMaxDepth && r.point.distance(p.point) >= kMinPiece && turns)
        {
            // The first half goes before the second, which keeps the samples in order of t.
            refine(p, r, depth + 1, out);
            refine(r, q, depth + 1, out);
            return;
        }
        out.push_back(q);
    }
};
}  // namespace

std::vector<engine::Vec2> buildPoints(const engine::Vec2& a, const engine::Vec2& controlA,
                                      const engine::Vec2& controlB, const engine::Vec2& b)
{
    const Curve curve{a, controlA, controlB, b};
    std::vector<Sample> samples{{0.f, a}};
    // Starting from quarters matters for a symmetric S-bend, whose two halves can have the same
    // direction and would pass for straight.
    for (int i = 1; i <= 4; ++i)
    {
        const float t = static_cast<float>(i) / 4.f;
        // The first argument refers into the vector being filled. refine reads p before anything
        // is appended, and must go on doing so, because push_back can move the elements.
        curve.refine(samples.back(), Sample{t, curve.at(t)}, 0, samples);
    }
    std::vector<engine::Vec2> dots;
    engine::Vec2 cur = samples.front().point;
    float carry = 0.f;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        engine::Vec2 d = samples[i].point - cur;
        while (d.length() > kStep - carry)
        {
            cur = cur + d * (kStep / d.length());
            dots.push_back(cur);
            carry = 0.f;
            d = samples[i].point - cur;
        }
        carry += d.length();
    }
    return dots;
}
