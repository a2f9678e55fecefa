/*
 * Turns a cursor coordinate on one axis into a signed factor.
 */
#include "ml/EdgeHover.h"

#include <algorithm>
#include <cmath>

float edgeHoverFactor(float coordinate, float extent, float border, float limit)
{
    if (border <= 0.f)
        return 0.f;
    float factor = 0.f;
    // With border 50 and extent 800, 10 gives 0.8 and 790 gives -0.8.
    if (coordinate < border)
        factor = std::fabs(1.f - coordinate / border);
    else if (coordinate > extent - border)
        factor = -std::fabs(1.f - (extent - coordinate) / border);
    return std::min(factor, limit);
}
