#include "platform/arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Arithmetic, SaturatesAtTheInt32Bounds)
{
    EXPECT_EQ(platform::saturateToInt32(kMax), kMax);
    EXPECT_EQ(platform::saturateToInt32(kMax + 1), kMax);
    EXPECT_EQ(platform::saturateToInt32(kMin), kMin);
    EXPECT_EQ(platform::saturateToInt32(kMin - 1), kMin);
    EXPECT_EQ(platform::saturateToInt32(-7), -7);
}

struct FloorCase {
    std::int64_t a;
    std::int64_t b;
    std::int64_t expected;
};

class FloorDivision : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorDivision, RoundsTowardNegativeInfinity)
{
    EXPECT_EQ(platform::floorDiv(GetParam().a, GetParam().b), GetParam().expected);
}

// Every sign combination, exact and inexact: C++ division truncates toward
// zero, which differs only where the signs differ and a remainder is left.
INSTANTIATE_TEST_SUITE_P(Signs, FloorDivision,
    ::testing::Values(FloorCase{7, 2, 3}, FloorCase{-7, 2, -4}, FloorCase{7, -2, -4}, FloorCase{-7, -2, 3},
        FloorCase{-8, 2, -4}, FloorCase{0, 12, 0}, FloorCase{-1, 12, -1}, FloorCase{-12, 12, -1},
        FloorCase{-13, 12, -2}));

} // namespace
