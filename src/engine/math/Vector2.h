// Two floats x, y: positions, sizes and directions in the plane.
#pragma once

#include "platform/Types.h"

#include <cmath>

namespace Engine {

struct Vector2 {
    Float x = 0;
    Float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(Float x_, Float y_) : x(x_), y(y_) {}

    constexpr bool operator==(const Vector2&) const = default;

    // x and y times 1 / sqrt(x² + y²), exactly (the zero vector has no direction and becomes NaN).
    void normalize() {
        const Float k = 1.0f / std::sqrt(x * x + y * y);
        x *= k;
        y *= k;
    }

    // Turns the vector in place; in screen coordinates (y downwards) a positive angle turns it
    // counter-clockwise as seen on the screen: (1, 0) by 90 becomes (0, −1).
    void rotate(Float degrees) {
        const Float a = degrees * 0.01745329238474369f;   // pi / 180 in single precision
        const Float c = std::cos(a);
        const Float s = std::sin(a);
        const Float nx = c * x + s * y;
        y = -s * x + c * y;
        x = nx;
    }
};

} // namespace Engine

using Engine::Vector2;
