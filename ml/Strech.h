#pragma once
// A stretch rule: how to scale a node so that it fits a box, with optional scale limits.
// Text form: size ":" mode, optionally followed by limits in brackets, e.g. "200x100:min[max:1.5]"
// (limit keys "maxx", "maxu" (vertical), "minx", "miny", and "max" / "min" for both axes).
#include <string>

#include "engine/base/Types.h"
#include "ml/Conversions.h"

namespace engine
{
class Node;
}

struct Strech
{
    enum class Mode
    {
        min = 0,
        max = 1,
        x = 2,
        y = 3,
        xy = 4,
        none = 5,
    };
    static constexpr float kNoLimit = -1.f;

    Mode mode = Mode::none;
    engine::Size size;
    float maxScaleX = kNoLimit;
    float maxScaleY = kNoLimit;
    float minScaleX = kNoLimit;
    float minScaleY = kNoLimit;
};

// "min", "max", "x", "y" or "xy"; any other text is `none` (logged once when not empty).
Strech::Mode strToStrechMode(const std::string& text);
// A text without a valid mode gives a rule of mode `none` (logged once when the text is not empty).
Strech strToStrech(const std::string& text);

// Scales the node to the rule's box: min / max fit both axes uniformly to the smaller / larger ratio,
// x / y / xy fit the named axes. A mirrored axis (negative scale) stays mirrored, and the limits bound
// the scale's magnitude. Nothing happens for a null node or a zero content or box size.
void strechNode(engine::Node* node, const Strech& strech);

template <>
inline Strech strTo<Strech>(const std::string& text)
{
    return strToStrech(text);
}
template <>
inline Strech::Mode strTo<Strech::Mode>(const std::string& text)
{
    return strToStrechMode(text);
}
