// The engine's vector, colour and matrix arithmetic, including its exact approximations.
#include "engine/core/Random.h"
#include "engine/math/DXColor.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Engine;

namespace {

// The default tolerance suits results that are exact up to rounding; callers pass a wider one for
// approximated values.
void expectNear(const Vector3& v, Float x, Float y, Float z, Float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

} // namespace

TEST(Math, fastSqrtValues) {
    EXPECT_EQ(fastSqrt(1), 1.0f);
    EXPECT_EQ(fastSqrt(4), 2.0f);
    // The approximation itself is pinned: 9 gives 2.99992, not 3, so replacing it with std::sqrt
    // would fail here.
    EXPECT_NEAR(fastSqrt(9), 2.99992f, 1e-5f);
    EXPECT_NEAR(fastSqrt(100), 9.99982f, 1e-4f);
    // A 0% volume must be silent, not NaN.
    EXPECT_EQ(fastSqrt(0), 0.0f);
    for (Float x : {1e-6f, 0.01f, 0.2f, 0.3f, 2.0f, 12345.0f, 1e10f}) {
        // Comparing the ratio makes the tolerance relative, so one bound of 1e-4 serves inputs
        // from 1e-6 to 1e10.
        EXPECT_NEAR(fastSqrt(x) / std::sqrt(x), 1.0f, 1e-4f) << x;
    }
}

TEST(Math, signAndRandomFloat) {
    EXPECT_EQ(sign(3.5f), 1.0f);
    EXPECT_EQ(sign(-1e-30f), -1.0f);
    EXPECT_EQ(sign(0.0f), 0.0f);
    EXPECT_EQ(sign(-0.0f), 0.0f);
    // NaN compares false with everything, so it counts as neither positive nor negative.
    EXPECT_EQ(sign(NAN), 0.0f);

    for (int i = 0; i < 5; ++i) EXPECT_EQ(randomFloat(2, 2, 0), 2.0f);
    const Float a = randomFloat(-1, 1, 5);
    // The same nonzero seed gives the same value again, because it restarts the generator.
    const Float b = randomFloat(-1, 1, 5);
    EXPECT_EQ(a, b);
    // The seed reaches the game's one generator, whose first value after seeding 5 is known.
    seedRandom(5);
    // Lower bound -1 plus the range width 2 times the scaled draw. The comparison below is exact,
    // so the order of the float operations matters.
    const Float expected = -1.0f + 2.0f * static_cast<Float>(randomInt()) * 3.0518509447574615e-05f;
    EXPECT_EQ(a, expected);
    for (int i = 0; i < 200; ++i) {
        const Float r = randomFloat(10, 20, 0);
        EXPECT_GE(r, 10.0f);
        EXPECT_LE(r, 20.0f);
    }
}

TEST(Math, vectors) {
    Vector3 v(3, 4, 0);
    v.normalize();
    // The exact result would be 0.6 and 0.8; a single refinement step leaves the vector slightly
    // short. Vector2 below reaches the exact values within float precision.
    expectNear(v, 0.5979f, 0.7972f, 0, 1e-4f);
    EXPECT_NE(v.x * v.x + v.y * v.y, 1.0f);   // one refinement only
    Vector3 unit(0, 1, 0);
    unit.normalize();
    EXPECT_EQ(unit, Vector3(0, 1, 0));
    Vector3 zero;
    // A zero vector has no direction and stays zero, in setLength too, where a division by its
    // length would give NaN.
    zero.normalize();
    EXPECT_EQ(zero, Vector3());
    zero.setLength(5);
    EXPECT_EQ(zero, Vector3());
    Vector3 w(0, 0, -2);
    w.setLength(3);
    expectNear(w, 0, 0, -3);

    Vector2 d(3, 4);
    d.normalize();
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    Vector2 r(1, 0);
    r.rotate(90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    // Angles are in degrees, and a positive one turns +x towards -y.
    EXPECT_NEAR(r.y, -1, 1e-6f);
    r.rotate(-90);
    EXPECT_NEAR(r.x, 1, 1e-6f);
    EXPECT_NEAR(r.y, 0, 1e-6f);
}

TEST(Math, rectAndColour) {
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.contains({0, 0}));
    EXPECT_TRUE(rect.contains({9.999f, 9.999f}));
    // The lower edges belong to the rectangle and the upper ones do not, so 9.999 is inside and 10
    // is outside.
    EXPECT_FALSE(rect.contains({10, 5}));
    EXPECT_FALSE(rect.contains({5, 10}));
    EXPECT_FALSE(rect.contains({-0.001f, 5}));

    // The bytes run alpha, red, green, blue from the top. Green 0.5 * 255 = 127.5 rounds up to
    // 0x80.
    EXPECT_EQ(DXColor(1, 0.5f, 0, 1).pack(), 0xFFFF8000u);
    // Channels are clamped before packing: 2 becomes FF and -1 becomes 00, while 0.2 * 255 = 51
    // gives 33.
    EXPECT_EQ(DXColor(2, -1, 0.2f, 0).pack(), 0x00FF0033u);
    EXPECT_EQ(DXColor(0x80FF4000u).pack(), 0x80FF4000u);
}

TEST(Math, matrixProductAndTransform) {
    const Matrix move(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(5, 6, 7));
    Matrix scale;
    scale.m[0][0] = 2;
    scale.m[1][1] = 3;
    scale.m[2][2] = 4;
    // Row vectors from the left: scale first, then move.
    Vector3 p;
    (scale * move).transform(p, Vector3(1, 1, 1));
    // (1, 1, 1) scales to (2, 3, 4) and moves to (7, 9, 11). In the other order it moves to (6, 7,
    // 8) first and then scales to (12, 21, 32).
    EXPECT_EQ(p, Vector3(7, 9, 11));
    (move * scale).transform(p, Vector3(1, 1, 1));
    EXPECT_EQ(p, Vector3(12, 21, 32));
    // The out form may be either operand.
    Matrix a = scale;
    // The first argument receives the product of this matrix and the second. Writing elements
    // straight into it would destroy operand values still needed.
    a.multiply(a, move);
    EXPECT_EQ(a, scale * move);
    Matrix b = move;
    scale.multiply(b, b);
    EXPECT_EQ(b, scale * move);
    Matrix c = scale;
    c *= move;
    EXPECT_EQ(c, scale * move);
    c *= 2.0f;
    c += Matrix();
    // Doubling turns the translation 5 into 10. The default matrix is the identity and adds 1 on
    // the diagonal only: 2 * 2 + 1 = 5 and 1 * 2 + 1 = 3.
    EXPECT_EQ(c(3, 0), 10.0f);
    EXPECT_EQ(c(0, 0), 5.0f);
    EXPECT_EQ(c(3, 3), 3.0f);
    // transform in place
    p = Vector3(1, 2, 3);
    move.transform(p, p);
    EXPECT_EQ(p, Vector3(6, 8, 10));
}

TEST(Math, matrixRotationScaleInverse) {
    constexpr Float pi = std::numbers::pi_v<Float>;
    Matrix r;
    r.m[3][0] = 9;   // the whole matrix is replaced
    r.setRotation(Vector3(0, 0, 1), pi / 2);
    Vector3 p;
    r.transform(p, Vector3(1, 0, 0));
    expectNear(p, 0, 1, 0);
    EXPECT_EQ(r.m[3][0], 0.0f);
    // A longer axis changes the effective angle, since only the quaternion is normalised.
    Matrix longAxis;
    longAxis.setRotation(Vector3(0, 0, 2), pi / 2);
    longAxis.transform(p, Vector3(1, 0, 0));
    // A true quarter turn would leave x near 0, as in the unit-axis case above.
    EXPECT_GT(std::fabs(p.x), 0.1f);

    Matrix s;
    s.setRotation(Vector3(1, 1, 0), 0.7f);
    // The scale must come after setRotation, which replaces the whole matrix and would wipe it
    // out.
    s.setScale(Vector3(2, 3, 4));
    Vector3 scale;
    s.getScale(scale);
    expectNear(scale, 2, 3, 4, 1e-3f);

    Matrix t(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(5, 6, 7));
    t.inverse();
    EXPECT_EQ(t, Matrix(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(-5, -6, -7)));

    // An affine matrix times its inverse is about the identity.
    Matrix m = s;
    m.m[3][0] = 1;
    m.m[3][1] = -2;
    m.m[3][2] = 3;
    Matrix inv = m;
    // inverse works in place, so it is applied to a copy and m stays available for the product.
    inv.inverse();
    const Matrix id = m * inv;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(id(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
    }
}
