// The sprites the recording device drew in the last frame: a frame's sprites stay in the vertex
// buffer until the next frame locks it, and each indexed draw names its texture and its run of
// vertices, four a sprite (top left, top right, bottom left, bottom right of the unturned picture).
#pragma once

#include "engine/graphics/SpriteBatch.h"
#include "platform/headless/Headless.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace TestSupport {

struct sDrawnSprite {
    UInt texture = 0;
    std::array<Engine::Vector2, 4> corners;

    Engine::Vector2 centre() const {
        Engine::Vector2 sum;
        for (const Engine::Vector2& corner : corners) {
            sum.x += corner.x / 4;
            sum.y += corner.y / 4;
        }
        return sum;
    }
    // The lengths of its top and left edges, turned with it.
    Float width() const { return distance(corners[0], corners[1]); }
    Float height() const { return distance(corners[0], corners[2]); }
    // The top edge's direction in degrees, 0 to 360.
    Float angle() const {
        Float degrees =
            std::atan2(corners[1].y - corners[0].y, corners[1].x - corners[0].x) * 180 / std::numbers::pi_v<Float>;
        return degrees < 0 ? degrees + 360 : degrees;
    }
    // The size of the box its corners span on the screen.
    Engine::Vector2 size() const {
        Float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
        for (const Engine::Vector2& corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            top = std::min(top, corner.y);
            bottom = std::max(bottom, corner.y);
        }
        return Engine::Vector2(right - left, bottom - top);
    }

    static Float distance(const Engine::Vector2& _a, const Engine::Vector2& _b) {
        return std::hypot(_a.x - _b.x, _a.y - _b.y);
    }
};

// The sprites of the frames drawn since the device's log was last cleared, in drawing order.
inline std::vector<sDrawnSprite> drawnSprites(Platform::Headless::cRecordingDevice& _device) {
    using Platform::Headless::eGpuCall;
    std::vector<sDrawnSprite> out;
    UInt texture = 0, stride = 0, buffer = 0;
    for (const Platform::Headless::sGpuRecord& r : _device.m_log) {
        if (r.call == eGpuCall::SetTexture && r.a == 0) texture = r.b;
        if (r.call == eGpuCall::StreamSource) {
            buffer = r.a;
            stride = r.b;
        }
        if (r.call != eGpuCall::DrawIndexed || stride != sizeof(Engine::sSpriteVertex) || r.c % 4 != 0) continue;
        const auto* v = reinterpret_cast<const Engine::sSpriteVertex*>(_device.m_buffers.at(buffer).bytes.get());
        for (UInt first = r.b; first < r.b + r.c; first += 4) {
            sDrawnSprite sprite;
            sprite.texture = texture;
            for (UInt k = 0; k < 4; ++k) sprite.corners[k] = Engine::Vector2(v[first + k].x, v[first + k].y);
            out.push_back(sprite);
        }
    }
    return out;
}

} // namespace TestSupport
