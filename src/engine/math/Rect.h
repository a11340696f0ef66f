// A rectangle as four floats: left, top, right, bottom.
#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

struct Rect {
    Float left = 0;
    Float top = 0;
    Float right = 0;
    Float bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(Float l, Float t, Float r, Float b) : left(l), top(t), right(r), bottom(b) {}

    constexpr bool operator==(const Rect&) const = default;

    // Left and top edges inside, right and bottom edges outside.
    constexpr Bool contains(const Vector2& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
};

} // namespace Engine

using Engine::Rect;
