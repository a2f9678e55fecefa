/*
 * Checks that both helpers draw from the global Random48 and scale its 31-bit numbers to stay
 * below 1.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "ml/Random.h"

namespace
{

TEST(Random, DrawsFollowTheSeededGenerator)
{
    engine::Random48::global().seed48(42);
    // A twin with the same seed runs in step with the global generator. A helper that took more or
    // fewer than one number per call would shift all later values.
    engine::Random48 reference(42);
    for (int i = 0; i < 10; ++i)
    {
        const float expected = static_cast<float>(reference.next31() / 2147483648.0);
        EXPECT_EQ(rand_0_1(), expected);
    }
    EXPECT_EQ(rand_minus1_1(), 2.f * static_cast<float>(reference.next31() / 2147483648.0) - 1.f);
}

TEST(Random, LargestDrawStaysBelowOne)
{
    // This seed makes the first draw 2^31 - 1, which rounds to 1 as a float.
    const int64_t seed = 2259780714;
    engine::Random48 reference(seed);
    // Confirms the premise: with another first draw, the checks below would prove nothing.
    ASSERT_EQ(reference.next31(), 2147483647);

    engine::Random48::global().seed48(seed);
    EXPECT_LT(rand_0_1(), 1.f);
    engine::Random48::global().seed48(seed);
    EXPECT_LT(rand_minus1_1(), 1.f);
}

}  // namespace
