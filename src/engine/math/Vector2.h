// Two floats x, y: positions, sizes and directions in the plane.
#pragma once

#include "platform/Types.h"

namespace Engine {

struct Vector2 {
    Float x = 0;
    Float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(Float x_, Float y_) : x(x_), y(y_) {}

    constexpr bool operator==(const Vector2&) const = default;
};

} // namespace Engine

using Engine::Vector2;
