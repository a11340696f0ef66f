// A rectangle as four floats: left, top, right, bottom.
#pragma once

#include "platform/Types.h"

namespace Engine {

struct Rect {
    Float left = 0;
    Float top = 0;
    Float right = 0;
    Float bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(Float l, Float t, Float r, Float b) : left(l), top(t), right(r), bottom(b) {}

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Engine

using Engine::Rect;
