// What the pixel tests share: an offscreen GL device, the renderer's screen projection, and quads
// drawn the way the renderer draws sprites.
#pragma once

#include "platform/gl/EglGpu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace GlTest {

using namespace Platform;

// The sprite vertex: position, colour 0xAARRGGBB, texture coordinates.
struct sVertex {
    Float x, y, z;
    UInt colour;
    Float u, v;
};
static_assert(sizeof(sVertex) == 24);

constexpr UInt kSpriteFvf = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;

// The orthographic projection of the renderer: x 0 to width, y 0 (top) to height, z -8000 to 8000.
inline sMatrix screenProjection(Int width, Int height) {
    sMatrix m {};
    m[0] = 2.0f / static_cast<Float>(width);
    m[5] = -2.0f / static_cast<Float>(height);
    m[10] = 1.0f / 16000.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[14] = 0.5f;
    m[15] = 1.0f;
    return m;
}

class cGlFixture : public ::testing::Test {
protected:
    static constexpr Int kWidth = 64;
    static constexpr Int kHeight = 48;

    void SetUp() override { makeDevice(Gl::sGlOptions {}); }

    void makeDevice(const Gl::sGlOptions& options, Int width = kWidth, Int height = kHeight) {
        device.reset();
        sDeviceParams params;
        params.backBufferWidth = width;
        params.backBufferHeight = height;
        device = Gl::cEglGpu::createOffscreenDevice(params, options);
        width_ = width;
        height_ = height;
        setup2D();
    }

    // The states the renderer draws sprites with, without blending and alpha test.
    void setup2D() {
        device->setRenderState(eRenderState::Lighting, 0);
        device->setRenderState(eRenderState::ZEnable, ZB_FALSE);
        device->setRenderState(eRenderState::ZWriteEnable, 0);
        device->setRenderState(eRenderState::CullMode, CULL_NONE);
        device->setTextureStageState(0, eTextureStageState::ColorOp, TOP_MODULATE);
        device->setTextureStageState(0, eTextureStageState::ColorArg1, TA_DIFFUSE);
        device->setTextureStageState(0, eTextureStageState::ColorArg2, TA_TEXTURE);
        device->setTextureStageState(0, eTextureStageState::AlphaOp, TOP_MODULATE);
        device->setTextureStageState(0, eTextureStageState::AlphaArg1, TA_DIFFUSE);
        device->setTextureStageState(0, eTextureStageState::AlphaArg2, TA_TEXTURE);
        device->setTextureStageState(0, eTextureStageState::AddressU, TADDRESS_CLAMP);
        device->setTextureStageState(0, eTextureStageState::AddressV, TADDRESS_CLAMP);
        device->setTransform(eTransform::Projection, screenProjection(width_, height_));
    }

    TextureHandle texture(UInt width, UInt height, const std::vector<UInt>& pixels) {
        TextureHandle t = 0;
        EXPECT_EQ(device->createTexture(width, height, ePool::Managed, t), S_OK);
        EXPECT_EQ(device->updateTexture(t, width, height, pixels.data(), width), S_OK);
        return t;
    }

    // Vertices and 32-bit indices into new buffers, bound for drawing.
    void bind(const std::vector<sVertex>& vertices, const std::vector<UInt>& indices) {
        if (vb) device->releaseBuffer(vb);
        if (ib) device->releaseBuffer(ib);
        const UInt vbytes = static_cast<UInt>(vertices.size() * sizeof(sVertex));
        const UInt ibytes = static_cast<UInt>(indices.size() * sizeof(UInt));
        ASSERT_EQ(device->createVertexBuffer(vbytes, USAGE_DYNAMIC | USAGE_WRITEONLY, kSpriteFvf, ePool::Default, vb), S_OK);
        ASSERT_EQ(device->createIndexBuffer(ibytes, USAGE_DYNAMIC | USAGE_WRITEONLY, eIndexFormat::Index32, ePool::Default, ib), S_OK);
        void* p = nullptr;
        ASSERT_EQ(device->lockBuffer(vb, 0, 0, LOCK_DISCARD, p), S_OK);
        std::memcpy(p, vertices.data(), vbytes);
        ASSERT_EQ(device->unlockBuffer(vb), S_OK);
        ASSERT_EQ(device->lockBuffer(ib, 0, 0, LOCK_DISCARD, p), S_OK);
        std::memcpy(p, indices.data(), ibytes);
        ASSERT_EQ(device->unlockBuffer(ib), S_OK);
        device->setStreamSource(vb, sizeof(sVertex));
        device->setIndices(ib, 0);
        device->setVertexFormat(kSpriteFvf);
    }

    // A sprite's quad as the renderer writes it in a window: corners at the logical rectangle
    // shifted by half a pixel, corner 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    static void addQuad(std::vector<sVertex>& v, std::vector<UInt>& i, Float left, Float top, Float right, Float bottom, UInt colour,
                        Float z = 0, Float u0 = 0, Float v0 = 0, Float u1 = 1, Float v1 = 1) {
        const UInt a = static_cast<UInt>(v.size());
        v.push_back({left - 0.5f, top - 0.5f, z, colour, u0, v0});
        v.push_back({right - 0.5f, top - 0.5f, z, colour, u1, v0});
        v.push_back({left - 0.5f, bottom - 0.5f, z, colour, u0, v1});
        v.push_back({right - 0.5f, bottom - 0.5f, z, colour, u1, v1});
        // Triangles (a, b, a + 1) and (a + 1, b, b + 1) of the one-cell grid, b = a + 2.
        i.insert(i.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }

    // Draws quads in one call.
    void drawQuads(const std::vector<sVertex>& vertices, const std::vector<UInt>& indices) {
        bind(vertices, indices);
        ASSERT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, static_cast<UInt>(vertices.size()), 0,
                                               static_cast<UInt>(indices.size() / 3)), S_OK);
    }

    void quad(Float left, Float top, Float right, Float bottom, UInt colour, Float z = 0) {
        std::vector<sVertex> v;
        std::vector<UInt> i;
        addQuad(v, i, left, top, right, bottom, colour, z);
        drawQuads(v, i);
    }

    sImage frame() {
        sImage image;
        EXPECT_EQ(device->readBackBuffer(image), S_OK);
        return image;
    }

    static UInt at(const sImage& image, Int x, Int y) { return image.pixels[static_cast<std::size_t>(y) * image.width + x]; }

    void TearDown() override {
        if (device) {
            if (vb) device->releaseBuffer(vb);
            if (ib) device->releaseBuffer(ib);
        }
        device.reset();
    }

    std::unique_ptr<Gl::cGlDevice> device;
    Int width_ = kWidth, height_ = kHeight;
    BufferHandle vb = 0, ib = 0;
};

// Each channel of a and b within tolerance; without _with_alpha the three colour channels only.
inline ::testing::AssertionResult near(UInt a, UInt b, UInt tolerance, bool _with_alpha = true) {
    for (int shift = 0; shift < (_with_alpha ? 32 : 24); shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > static_cast<int>(tolerance)) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X and 0x%08X differ by more than %u", a, b, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace GlTest
