// The angle helpers of cUtils.
#include "game/level/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr Float pi = std::numbers::pi_v<Float>;
}

TEST(UtilsAngles, angleDifference) {
    EXPECT_NEAR(cUtils::getAngleDifference(0, 3 * pi), pi, 1e-6f);
    EXPECT_NEAR(cUtils::getAngleDifference(0, -3 * pi), -pi, 1e-6f);
    EXPECT_FLOAT_EQ(cUtils::getAngleDifference(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(cUtils::getAngleDifference(-3, 3), 6.0f - cUtils::TWO_PI);
    // Ordinary values keep the results of plain steps of 2 pi.
    for (Float d : {7.5f, -13.0f, 40.0f, -50.0f}) {
        Float expected = d;
        while (expected > cUtils::PI) expected -= cUtils::TWO_PI;
        while (expected < -cUtils::PI) expected += cUtils::TWO_PI;
        EXPECT_EQ(cUtils::getAngleDifference(0, d), expected) << d;
    }
    // Large values end, in range; non-finite ones come back unchanged.
    for (Float d : {1e30f, -1e30f, 3e8f, 123456789.0f}) {
        const Float r = cUtils::getAngleDifference(0, d);
        EXPECT_GE(r, -cUtils::PI) << d;
        EXPECT_LE(r, cUtils::PI) << d;
    }
    const Float inf = std::numeric_limits<Float>::infinity();
    EXPECT_EQ(cUtils::getAngleDifference(0, inf), inf);
    EXPECT_EQ(cUtils::getAngleDifference(0, -inf), -inf);
    EXPECT_TRUE(std::isnan(cUtils::getAngleDifference(0, std::numeric_limits<Float>::quiet_NaN())));

    Float a = 3 * pi;
    cUtils::normalizeAngle(a);
    EXPECT_NEAR(a, pi, 1e-6f);
}

TEST(UtilsAngles, vectorEllipseAndDegreeAngles) {
    EXPECT_NEAR(cUtils::getVectorAngle({0, -1}), -pi / 2, 1e-6f);
    EXPECT_EQ(cUtils::getVectorAngle({-1, 0}), cUtils::PI);
    EXPECT_EQ(cUtils::getVectorAngle({0, 0}), 0.0f);
    EXPECT_EQ(cUtils::getVectorAngle({5, 0}), 0.0f);
    EXPECT_NEAR(cUtils::getVectorAngle({-3, 3}), 3 * pi / 4, 1e-6f);

    EXPECT_NEAR(cUtils::getEllipseAngle(1, 1, 0), pi / 4, 1e-6f);
    EXPECT_NEAR(cUtils::getEllipseAngle(Vector2(2, 1), -pi / 2), 0.0f, 1e-6f);   // flattened away
    EXPECT_EQ(cUtils::getEllipseAngle(Vector2(3, -2), 0.4f), cUtils::getEllipseAngle(3, -2, 0.4f));

    struct sCase {
        Float cosine;
        Float sign;
        Float degrees;
    };
    const sCase cases[] = {{1, 0, 180}, {1, 1, 180}, {-1, -1, 360}, {-1, 1, 0}, {0, 1, 90}, {0, -1, 270}};
    for (const sCase& c : cases) {
        EXPECT_NEAR(cUtils::getDegreeAngle(c.cosine, c.sign), c.degrees, 1e-4f) << c.cosine << " " << c.sign;
        EXPECT_NEAR(cUtils::getDegreeAngle(Vector2(c.cosine, c.sign)), c.degrees, 1e-4f) << c.cosine << " " << c.sign;
    }
}
