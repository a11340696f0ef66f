// Three floats x, y, z: positions and directions in space.
#pragma once

#include "engine/math/Scalar.h"

#include <bit>

namespace Engine {

struct Vector3 {
    Float x = 0;
    Float y = 0;
    Float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(Float x_, Float y_, Float z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const Vector3&) const = default;

    // Scales to about unit length by one refinement of the bit-pattern estimate of the inverse
    // square root, so the result is not exactly of unit length: (3, 4, 0) becomes about
    // (0.5979, 0.7972, 0); the zero vector stays zero.
    void normalize() {
        const Float l = x * x + y * y + z * z;
        const Float y0 = std::bit_cast<Float>((0xBE800000u - std::bit_cast<UInt>(l)) >> 1);
        const Float y1 = y0 * (1.47f - 0.47f * l * (y0 * y0));
        x *= y1;
        y *= y1;
        z *= y1;
    }

    // Scales to the given length, measured with fastSqrt; the zero vector stays zero.
    void setLength(Float length) {
        if (x == 0 && y == 0 && z == 0) return;
        const Float k = length / fastSqrt(x * x + y * y + z * z);
        x *= k;
        y *= k;
        z *= k;
    }
};

} // namespace Engine

using Engine::Vector3;
