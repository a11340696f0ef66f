// A colour as four floats r, g, b, a in this order, each nominally 0 to 1.
#pragma once

#include "platform/Types.h"

namespace Engine {

struct DXColor {
    Float r = 0;
    Float g = 0;
    Float b = 0;
    Float a = 0;

    constexpr DXColor() = default;
    constexpr DXColor(Float r_, Float g_, Float b_, Float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel byte of a packed 0xAARRGGBB value times 1/255.
    explicit constexpr DXColor(UInt argb)
        : r(static_cast<Float>((argb >> 16) & 0xFF) * kByteScale), g(static_cast<Float>((argb >> 8) & 0xFF) * kByteScale),
          b(static_cast<Float>(argb & 0xFF) * kByteScale), a(static_cast<Float>(argb >> 24) * kByteScale) {}

    // Packed 0xAARRGGBB: a channel of 1 or more is 255, of 0 or less (or NaN) 0, else the integer part of c × 255 + 0.5.
    constexpr UInt pack() const { return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b); }

    static constexpr Float kByteScale = 0.003921569f;   // 1/255 as the colour conversions use it

    constexpr bool operator==(const DXColor&) const = default;

private:
    static constexpr UInt channel(Float c) {
        if (c >= 1.0f) return 255;
        if (!(c > 0.0f)) return 0;   // also NaN
        return static_cast<UInt>(c * 255.0f + 0.5f);
    }
};

} // namespace Engine

using Engine::DXColor;
