// Three floats x, y, z: positions and directions in space.
#pragma once

#include "platform/Types.h"

namespace Engine {

struct Vector3 {
    Float x = 0;
    Float y = 0;
    Float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(Float x_, Float y_, Float z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const Vector3&) const = default;
};

} // namespace Engine

using Engine::Vector3;
