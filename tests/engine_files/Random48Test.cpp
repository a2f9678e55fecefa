#include "engine/base/Random.h"

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

namespace
{

// The C library's generator is the reference for the 48-bit semantics.
uint64_t libcState()
{
    unsigned short next[3] = {0x330E, 0, 0};
    unsigned short* previous = ::seed48(next);
    uint64_t state =
        (static_cast<uint64_t>(previous[2]) << 32) | (static_cast<uint64_t>(previous[1]) << 16) | previous[0];
    ::seed48(previous);
    return state;
}

class Random48MatchesLibc : public ::testing::TestWithParam<int64_t>
{
};

TEST_P(Random48MatchesLibc, SeedsLikeSrand48)
{
    engine::Random48 random(GetParam());
    ::srand48(static_cast<long>(GetParam()));
    EXPECT_EQ(random.state(), libcState());
}

TEST_P(Random48MatchesLibc, DrawsLikeLrand48AndDrand48)
{
    engine::Random48 random;
    random.seed48(GetParam());
    ::srand48(static_cast<long>(GetParam()));
    // Both draws advance the same state, so interleave them.
    for (int i = 0; i < 200; ++i)
    {
        if (i % 3 == 0)
            ASSERT_EQ(random.nextDouble(), ::drand48()) << "draw " << i;
        else
            ASSERT_EQ(random.next31(), ::lrand48()) << "draw " << i;
    }
    EXPECT_EQ(random.state(), libcState());
}

// Only the low 32 bits of a seed count, as with srand48.
INSTANTIATE_TEST_SUITE_P(Seeds, Random48MatchesLibc,
                         ::testing::Values(int64_t{0}, int64_t{1}, int64_t{42}, int64_t{1400000000},
                                           int64_t{-1}, int64_t{0x7FFFFFFF}, int64_t{0x123456789A}));

TEST(Random48, DrawsStayInRange)
{
    engine::Random48 random(7);
    for (int i = 0; i < 1000; ++i)
    {
        double d = random.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(random.next31(), 0);
    }
}

}  // namespace
