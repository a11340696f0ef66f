// The recording GPU device: the shadow state it answers, what it logs, the results tests script,
// and the checks a draw makes, as the renderer's unit tests rely on them.
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Platform;
using Headless::eGpuCall;

namespace {

// Test fixture that resets the headless backend, creates a window and a device through the public
// services, and keeps a raw pointer to the recording device behind them. Tests drive the device
// through that pointer and then read its call log, its stored buffers and textures and its
// scripted results.
class RecordingDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before anything is created, so results or switches set by an earlier
        // test cannot affect the window or the device made here.
        Headless::reset();
        window = windows().createWindow(sWindowDesc {});
        owned = gpu().createDevice(*window, sDeviceParams {});
        device = Headless::gpu().m_device;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use the
        // pointer without checking it again.
        ASSERT_NE(device, nullptr);
    }

    // A vertex buffer of four sprite vertices and an index buffer of the given indices, bound.
    void bindQuad(const std::vector<UInt>& indices) {
        // One vertex takes 24 bytes: 12 for the position, 4 for the diffuse colour and 8 for one
        // pair of texture coordinates. Four of them make a buffer of 96 bytes, a size the lock
        // test relies on.
        ASSERT_EQ(device->createVertexBuffer(4 * 24, USAGE_DYNAMIC, FVF_XYZ | FVF_DIFFUSE | FVF_TEX1, ePool::Default, vb), S_OK);
        ASSERT_EQ(device->createIndexBuffer(static_cast<UInt>(indices.size() * 4), USAGE_DYNAMIC, eIndexFormat::Index32, ePool::Default, ib), S_OK);
        void* p = nullptr;
        // Offset 0 with size 0 locks the whole buffer, so the copy below may fill all of it.
        ASSERT_EQ(device->lockBuffer(ib, 0, 0, LOCK_DISCARD, p), S_OK);
        std::memcpy(p, indices.data(), indices.size() * 4);
        ASSERT_EQ(device->unlockBuffer(ib), S_OK);
        device->setStreamSource(vb, 24);
        device->setIndices(ib, 0);
        device->setVertexFormat(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
    }

    // Declared before the device, so it is destroyed after it: members go in reverse order of
    // declaration.
    std::unique_ptr<iWindow> window;
    std::unique_ptr<iGpuDevice> owned;
    // Does not own the device, and is valid only while the fixture's device exists.
    Headless::cRecordingDevice* device = nullptr;
    BufferHandle vb = 0, ib = 0;
};

} // namespace

TEST_F(RecordingDevice, startsWithTheDefaultStatesAndLogsEverySet) {
    // The loop compares each state with the shared table of defaults; the literals after it would
    // also catch a wrong entry in the table itself.
    for (UInt k = 0; k < static_cast<UInt>(eRenderState::Count); ++k) {
        EXPECT_EQ(device->getRenderState(static_cast<eRenderState>(k)), defaultRenderState(static_cast<eRenderState>(k))) << k;
    }
    EXPECT_EQ(device->getRenderState(eRenderState::Lighting), 1u);
    EXPECT_EQ(device->getTextureStageState(0, eTextureStageState::MagFilter), static_cast<UInt>(TEXF_POINT));
    EXPECT_EQ(device->getTransform(eTransform::World), identityMatrix());

    device->setRenderState(eRenderState::AlphaRef, 0xA0);
    device->setRenderState(eRenderState::AlphaRef, 0xA0);   // the device logs a set even when nothing changes
    device->setTextureStageState(0, eTextureStageState::MinFilter, TEXF_LINEAR);
    device->setTextureStageState(1, eTextureStageState::MinFilter, TEXF_LINEAR);   // no second stage
    sMatrix m = identityMatrix();
    m[12] = 5;
    device->setTransform(eTransform::View, m);
    EXPECT_EQ(device->setWorldMatrix(3, m), S_OK);
    // The refused index is still logged: the second WorldMatrix entry, checked at the end, carries
    // this error.
    EXPECT_EQ(device->setWorldMatrix(256, m), D3DERR_INVALIDCALL);

    EXPECT_EQ(device->getRenderState(eRenderState::AlphaRef), 0xA0u);
    // The set on stage 1 was dropped without being stored or logged, which is why just one
    // TextureStageState call is counted below.
    EXPECT_EQ(device->getTextureStageState(1, eTextureStageState::MinFilter), 0u);
    EXPECT_EQ(device->getWorldMatrix(3), m);
    EXPECT_EQ(device->getWorldMatrix(0), identityMatrix());
    ASSERT_EQ(device->count(eGpuCall::RenderState), 2);
    EXPECT_EQ(device->calls(eGpuCall::RenderState)[0].a, static_cast<UInt>(eRenderState::AlphaRef));
    EXPECT_EQ(device->calls(eGpuCall::RenderState)[0].b, 0xA0u);
    EXPECT_EQ(device->count(eGpuCall::TextureStageState), 1);
    EXPECT_EQ(device->calls(eGpuCall::Transform)[0].values[12], 5.0f);
    EXPECT_EQ(device->calls(eGpuCall::WorldMatrix)[1].result, D3DERR_INVALIDCALL);
}

TEST_F(RecordingDevice, lightsMaterialAndTheDefaultLight) {
    sLight light;
    // A light that was neither set nor enabled cannot be read. Enabling it is enough to create one
    // with the default values, a directional light along +z.
    EXPECT_EQ(device->getLight(2, light), D3DERR_INVALIDCALL);
    device->lightEnable(2, true);
    ASSERT_EQ(device->getLight(2, light), S_OK);
    EXPECT_EQ(light.type, eLightType::Directional);
    EXPECT_EQ(light.direction, (sFloat3 {0, 0, 1}));
    EXPECT_TRUE(device->getLightEnable(2));
    sMaterial material;
    material.power = 7;
    device->setMaterial(material);
    EXPECT_EQ(device->getMaterial(), material);
}

TEST_F(RecordingDevice, scriptedResultsComeFirstThenNormalOnes) {
    // Scripted results are used up one per call, from the front; once the list is empty, calls
    // succeed again. The one error here therefore hits the first creation and not the second.
    device->m_results[eGpuCall::CreateVertexBuffer] = {D3DERR_OUTOFVIDEOMEMORY};
    BufferHandle b = 0;
    EXPECT_EQ(device->createVertexBuffer(96, USAGE_DYNAMIC, 0, ePool::Default, b), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(device->createVertexBuffer(96, USAGE_DYNAMIC, 0, ePool::Managed, b), S_OK);
    EXPECT_EQ(device->m_buffers.at(b).pool, ePool::Managed);
    // The failed creation is logged too. In these entries e holds the pool and a the handle that
    // was given out.
    const auto creations = device->calls(eGpuCall::CreateVertexBuffer);
    ASSERT_EQ(creations.size(), 2u);
    EXPECT_EQ(creations[0].e, static_cast<UInt>(ePool::Default));
    EXPECT_EQ(creations[1].a, b);

    // A lost device: present fails until a reset succeeds; two resets are scripted to fail.
    device->m_cooperativeLevel = D3DERR_DEVICENOTRESET;
    // Two entries for three resets: the third finds the list empty, succeeds and ends the lost
    // state.
    device->m_results[eGpuCall::Reset] = {D3DERR_INVALIDCALL, D3DERR_INVALIDCALL};
    EXPECT_EQ(device->present(), D3DERR_DEVICELOST);
    sDeviceParams params;
    params.backBufferWidth = 1024;
    params.backBufferHeight = 768;
    EXPECT_EQ(device->reset(params), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->reset(params), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->reset(params), S_OK);
    EXPECT_EQ(device->present(), S_OK);
    sImage back;
    device->readBackBuffer(back);
    EXPECT_EQ(back.width, 1024);
    // Of the two present calls, only the one after the successful reset is counted.
    EXPECT_EQ(device->m_presents, 1);
}

TEST_F(RecordingDevice, resetKeepsObjectsAndPutsStatesBack) {
    TextureHandle t = 0;
    ASSERT_EQ(device->createTexture(4, 2, ePool::Managed, t), S_OK);
    // The texture object outlives the reset, but its binding to stage 0 does not, so the handle
    // stays usable while getTexture answers 0.
    device->setTexture(0, t);
    device->setRenderState(eRenderState::ZFunc, CMP_GREATER);
    device->lightEnable(0, true);
    ASSERT_EQ(device->reset(sDeviceParams {}), S_OK);
    EXPECT_EQ(device->getRenderState(eRenderState::ZFunc), static_cast<UInt>(CMP_LESSEQUAL));
    EXPECT_EQ(device->getTexture(0), 0u);
    EXPECT_FALSE(device->getLightEnable(0));
    UInt w = 0, h = 0;
    EXPECT_EQ(device->getTextureSize(t, w, h), S_OK);
    // A 4 × 2 texture has 8 pixels, which start as zero.
    EXPECT_EQ(device->m_textures.at(t).pixels, std::vector<UInt>(8, 0));
}

TEST_F(RecordingDevice, texturesMayBeRoundedUpToPowersOfTwo) {
    device->m_caps.pow2Textures = true;
    TextureHandle t = 0;
    ASSERT_EQ(device->createTexture(100, 50, ePool::Managed, t), S_OK);
    UInt w = 0, h = 0;
    device->getTextureSize(t, w, h);
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 64u);
    const std::vector<UInt> image(100 * 50, 0xFF102030u);
    // The last argument is the source row length in pixels. Source rows are 100 long and texture
    // rows 128, so the two must be stepped separately.
    EXPECT_EQ(device->updateTexture(t, 100, 50, image.data(), 100), S_OK);
    EXPECT_EQ(device->m_textures.at(t).pixels[99], 0xFF102030u);
    // Pixel 100 is the first one of row 0 outside the image, and the update leaves it alone. Index
    // 128 × 49 + 99 below is the last pixel of the last image row.
    EXPECT_EQ(device->m_textures.at(t).pixels[100], 0u);
    EXPECT_EQ(device->m_textures.at(t).pixels[128 * 49 + 99], 0xFF102030u);
    // The check is against the rounded width, so 129 is refused where anything up to 128 would
    // fit.
    EXPECT_EQ(device->updateTexture(t, 129, 1, image.data(), 129), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->createTexture(4097, 1, ePool::Managed, t), D3DERR_INVALIDCALL);
}

TEST_F(RecordingDevice, drawsAreCheckedAgainstTheBuffers) {
    // Nine indices make three triangles. The first two use vertices 0 to 3; the third names vertex
    // 4, which the buffer does not have.
    bindQuad({0, 2, 1, 1, 2, 3, 3, 2, 4});
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), S_OK);
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 3), D3DERR_INVALIDCALL);   // index 4 of 4 vertices
    // Two triangles from index 6 need indices 6 to 11, but the buffer ends at 8.
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 6, 2), D3DERR_INVALIDCALL);   // past the indices
    void* p = nullptr;
    // The vertex buffer holds 96 bytes, so 97 is one too many.
    EXPECT_EQ(device->lockBuffer(vb, 0, 97, 0, p), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->lockBuffer(vb, 0, 0, 0, p), S_OK);
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), D3DERR_INVALIDCALL);   // while locked
    EXPECT_EQ(device->unlockBuffer(vb), S_OK);
    EXPECT_EQ(device->unlockBuffer(vb), D3DERR_INVALIDCALL);
    // Refused draws are logged as well, so all four calls appear; e is the primitive count.
    const auto draws = device->calls(eGpuCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].e, 2u);
    EXPECT_EQ(draws[1].result, D3DERR_INVALIDCALL);
}

TEST(RecordingGpu, createDeviceFailsClearlyWhenAskedTo) {
    Headless::reset();
    auto window = windows().createWindow(sWindowDesc {});
    Headless::gpu().m_failCreate = true;
    EXPECT_THROW(gpu().createDevice(*window, sDeviceParams {}), String);
    Headless::gpu().m_failCreate = false;
    // Creation also fails when the requested depth format is not in this list, even with
    // m_failCreate off. The reset below brings the full list back.
    Headless::gpu().m_depthFormats = {eDepthStencilFormat::D15S1};
    EXPECT_FALSE(gpu().checkDepthStencilFormat(eDepthStencilFormat::D24S8));
    EXPECT_THROW(gpu().createDevice(*window, sDeviceParams {}), String);
    Headless::reset();
    EXPECT_TRUE(gpu().checkDepthStencilFormat(eDepthStencilFormat::D24S8));
}
