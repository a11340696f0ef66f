// safeAcos at and beyond the ends of its domain, for a value that is not a number, and inside.
#include "game/interface/SafeAcos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

TEST(SafeAcosTest, HoldsItsArgumentToTheDomain) {
    const Float pi = std::numbers::pi_v<Float>;
    const struct {
        Float x, expected;
    } cases[] = {
        {-2, pi}, {-1, pi}, {1, 0}, {2, 0}, {std::numeric_limits<Float>::quiet_NaN(), pi}, {0.5f, std::acos(0.5f)}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(safeAcos(c.x), c.expected) << c.x;
    EXPECT_NEAR(safeAcos(0.5f), pi / 3, 1e-6f);
}
