#pragma once
// The effects a label draws around its text. A renderer draws, in this order: the shadow (the halo glyphs
// when there are any, else the text glyphs, moved by the offset, in the shadow colour), the halo glyphs in
// the outline or glow colour, then the text glyphs in the label's colour. Outline and glow share the halo,
// so enabling one turns the other off.
#include "engine/base/Types.h"

namespace engine
{

enum class LabelEffect
{
    NORMAL,
    OUTLINE,
    SHADOW,
    GLOW,
    ALL,
};

struct LabelEffects
{
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Size shadowOffset{2.f, -2.f};
    int shadowBlurRadius = 0;

    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    // Pixels of the font.
    int outlineSize = 1;

    bool glow = false;
    Color4B glowColor{255, 255, 255, 255};
};

}  // namespace engine
