#include "ml/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

float rand_0_1()
{
    return rand_0_1(engine::Random48::global());
}

float rand_0_1(engine::Random48& random)
{
    const double draw = random.next31() / 2147483648.0;
    // The largest draws round up to 1 as a float; callers index arrays with r * n, so keep r below 1.
    return std::min(static_cast<float>(draw), std::nextafter(1.f, 0.f));
}

float rand_minus1_1()
{
    return rand_minus1_1(engine::Random48::global());
}

float rand_minus1_1(engine::Random48& random)
{
    return 2.f * rand_0_1(random) - 1.f;
}
