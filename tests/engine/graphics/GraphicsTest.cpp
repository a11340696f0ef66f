// The renderer on the recording device: the display box and the coordinate mappings, the settings
// and lights it reads, the frame brackets with presenting, lost devices and resets, the chunk lists
// of scripted frames, the state table of every render flag in a window and in full screen, buffer
// growth, the overlay text, shaders, and the failures of device creation and reset.
#include "engine/app/Logic.h"
#include "engine/core/Guard.h"
#include "engine/graphics/Shader.h"
#include "platform/codecs/DdsWriter.h"
#include "support/Errors.h"
#include "support/GraphicsFixture.h"

#include <cstring>
#include <map>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;
using Platform::Headless::eGpuCall;
using Platform::Headless::sGpuRecord;

namespace {

// The device states in force at one draw, replayed from the log.
struct sDrawState {
    // Set on each snapshot to the log record of the draw itself, so a test can read the draw's
    // vertex and index arguments beside the states.
    sGpuRecord draw {eGpuCall::DrawIndexed};
    std::map<eRenderState, UInt> render;
    std::map<eTextureStageState, UInt> stage;
    // Handle from the last SetTexture record; 0 stands for no texture, which is also the value
    // before the first such record.
    UInt texture = 0;
    // The lookup is by at(), which throws for a state that has no entry; drawStates() fills in
    // each state below Count first, so a default is found even when the log never sets it.
    UInt rs(eRenderState s) const { return render.at(s); }
    UInt ts(eTextureStageState s) const { return stage.at(s); }
};

// Starts from the default states, applies the log's records in order and copies the running state
// at each draw of the wanted kind. The result has one entry per such draw since the device was
// made or its log last cleared; draws of the other kind are passed over.
std::vector<sDrawState> drawStates(const Headless::cRecordingDevice& device, eGpuCall kind = eGpuCall::DrawIndexed) {
    sDrawState now;
    for (UInt s = 0; s < static_cast<UInt>(eRenderState::Count); ++s) now.render[eRenderState(s)] = defaultRenderState(eRenderState(s));
    for (UInt s = 0; s < static_cast<UInt>(eTextureStageState::Count); ++s) {
        now.stage[eTextureStageState(s)] = defaultTextureStageState(eTextureStageState(s));
    }
    std::vector<sDrawState> out;
    for (const sGpuRecord& r : device.m_log) {
        // A reset that succeeded puts the states back to their defaults, so what was set before it
        // must not leak into later draws. A failed reset changes nothing.
        if (r.call == eGpuCall::Reset && r.result == S_OK) {
            for (auto& [s, v] : now.render) v = defaultRenderState(s);
            for (auto& [s, v] : now.stage) v = defaultTextureStageState(s);
        }
        if (r.call == eGpuCall::RenderState) now.render[eRenderState(r.a)] = r.b;
        // Here the state is in b and its value in c, whereas a render state record has them in a
        // and b.
        if (r.call == eGpuCall::TextureStageState) now.stage[eTextureStageState(r.b)] = r.c;
        if (r.call == eGpuCall::SetTexture) now.texture = r.b;
        if (r.call == kind) {
            now.draw = r;
            // A copy, so records after this draw do not alter what was in force for it.
            out.push_back(now);
        }
    }
    return out;
}

// Points straight into the recording device's storage for the buffer, so fetch it after the frame:
// growth or a reset may replace the buffer and leave an older pointer stale. An unknown handle
// throws from at().
const sSpriteVertex* vertexData(Headless::cRecordingDevice& device, BufferHandle buffer) {
    return reinterpret_cast<const sSpriteVertex*>(device.m_buffers.at(buffer).bytes.get());
}
const UInt* indexData(Headless::cRecordingDevice& device, BufferHandle buffer) {
    return reinterpret_cast<const UInt*>(device.m_buffers.at(buffer).bytes.get());
}

// A texture of its own for a sprite's state, without a file.
TEXTURE newTexture(UInt width = 4, UInt height = 4) {
    // Gives each caller a handle of its own. Chunks are split by texture handle, so two of these
    // are enough to make sprites that must not merge.
    TEXTURE t;
    iResourceFactory::instance()->getResource(nullptr, 0, t, RLT_MANAGED, nullptr, width, height);
    return t;
}

} // namespace

// The tests prepare desktop, settings and constants first and then call start(), because the
// renderer reads them while it is built. To try a second configuration a test calls stop() and
// starts again.
class GraphicsTest : public cGraphicsFixture {
protected:
    // Looked up at each call instead of being kept, so it follows the device that a later start()
    // makes.
    Headless::cRecordingDevice& device() { return *Headless::gpu().m_device; }
    // One frame with what the body queues.
    template <class F>
    void frame(F&& body) {
        // beginRender() also presents the frame before this one and carries out a pending reset.
        // What a test wants to see of either therefore shows up in the frame() call after the one
        // that caused it.
        graphics().beginRender();
        body();
        graphics().endRender();
    }
};

// ---- display box, mapping, settings ------------------------------------------------------------

TEST_F(GraphicsTest, theDisplayBoxIsTheLargestCentred4To3BoxOfTheDesktop) {
    // Width limits the first case: 1280 * 3 / 4 = 960 rows, and the 64 left over give 32 above and
    // below. Height limits the second: 1050 * 4 / 3 = 1400 columns, and the 280 left over give 140
    // on each side. The third is already 4 to 3 and has no offset.
    struct sCase {
        Int width, height, boxWidth, boxHeight;
        Float offsetX, offsetY;
    } cases[] = {
        {1280, 1024, 1280, 960, 0, 32},
        {1680, 1050, 1400, 1050, 140, 0},
        {1024, 768, 1024, 768, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.width);
        desktop(c.width, c.height);
        settings("fullscreen='1'");
        cGraphics& g = start();
        EXPECT_EQ(g.getDisplayWidth(), c.boxWidth);
        EXPECT_EQ(g.getDisplayHeight(), c.boxHeight);
        EXPECT_EQ(g.getOffsetX(), c.offsetX);
        EXPECT_EQ(g.getOffsetY(), c.offsetY);
        EXPECT_TRUE(window().m_fullscreen);
        // The back buffer has the whole desktop's size, not the box's; the box is placed inside it
        // by the offsets.
        EXPECT_EQ(device().m_params.backBufferWidth, c.width);
        EXPECT_EQ(device().m_params.backBufferHeight, c.height);
        EXPECT_TRUE(device().m_params.fullscreen);
        EXPECT_TRUE(device().m_params.vsync);
        // The two black bars, each of two triangles, cover exactly what lies outside the box.
        const auto& border = device().calls(eGpuCall::CreateVertexBuffer);
        // The border's vertices are in the vertex buffer created last, which is why back() is used
        // here. The loop below reads 12 vertices from it.
        ASSERT_FALSE(border.empty());
        const sSpriteVertex* v = vertexData(device(), border.back().a);
        Float area = 0;
        for (int t = 0; t < 4; ++t) {
            const sSpriteVertex &a = v[3 * t], &b = v[3 * t + 1], &d = v[3 * t + 2];
            // Half the cross product of two edges is a triangle's area, whatever its winding. At
            // 1280 by 1024 the four triangles have 1280 * 32 / 2 = 20480 each, 81920 together, the
            // same as 1280 * 64. At 1024 by 768 they are all degenerate and the sum is 0.
            area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
            EXPECT_EQ(a.color, 0xFF000000u);
        }
        // An exact comparison works because the areas are whole numbers small enough for a Float
        // to hold without rounding.
        EXPECT_EQ(area, Float(c.width * c.height - c.boxWidth * c.boxHeight));
        stop();
    }
}

TEST_F(GraphicsTest, logicalAndScreenPositionsMapThroughTheBoxInFullScreenOnly) {
    desktop(1280, 1024);
    settings("fullscreen='1'");
    cGraphics& g = start();
    Vector2 out;
    // The offset comes off before the scale: x is 640 / 1.6 = 400 and y is (512 - 32) / 1.6 = 300.
    // The way back multiplies first and then adds the offset.
    g.screenToLogical(Vector2(640, 512), out);
    EXPECT_EQ(out, Vector2(400, 300));
    g.logicalToScreen(Vector2(400, 300), out);
    EXPECT_EQ(out, Vector2(640, 512));
    Rect screen;
    g.getScreenPosition(screen);
    // The screen position is the full desktop including the bars, not the 1280 by 960 box.
    EXPECT_EQ(screen, Rect(0, 0, 1280, 1024));
    // The scale is 1280 / 800, the same as 960 / 600 for y; the offset of 32 is in the matrix's
    // last row, as for row vectors.
    EXPECT_EQ(g.getScreenTransform().m[0][0], 1.6f);
    EXPECT_EQ(g.getScreenTransform().m[3][1], 32.0f);
    stop();
    settings("");
    cGraphics& w = start();
    w.screenToLogical(Vector2(640, 512), out);
    // In a window both mappings hand the position back as it is, even for a point beyond the
    // height of 600.
    EXPECT_EQ(out, Vector2(640, 512));
    w.logicalToScreen(Vector2(400, 300), out);
    EXPECT_EQ(out, Vector2(400, 300));
    EXPECT_EQ(w.getScreenTransform(), Matrix());
}

TEST_F(GraphicsTest, missingSettingsGiveAn800By600WindowWith1024QuadsAndNoOverlay) {
    cGraphics& g = start();
    EXPECT_EQ(g.getWidth(), 800);
    EXPECT_EQ(g.getHeight(), 600);
    EXPECT_FALSE(g.isFullScreen());
    EXPECT_EQ(window().m_width, 800);
    EXPECT_EQ(window().m_height, 600);
    EXPECT_EQ(device().m_params.backBufferWidth, 800);
    EXPECT_EQ(g.getReserveSpriteCount(), 1024u);
    // A quad takes 4 vertices and 6 indices, so 1024 quads need 4096 and 6144.
    EXPECT_EQ(g.getBatch().getVertexCapacity(), 4096u);
    EXPECT_EQ(g.getBatch().getIndexCapacity(), 6144u);
    // 32-bit indices, so vertex numbers are not bound to 65536.
    const auto indexBuffers = device().calls(eGpuCall::CreateIndexBuffer);
    ASSERT_EQ(indexBuffers.size(), 1u);
    // The size is in bytes, at 4 bytes an index.
    EXPECT_EQ(indexBuffers[0].b, 6144u * 4);
    EXPECT_EQ(indexBuffers[0].d, 32u);
    frame([] {});
    EXPECT_EQ(device().count(eGpuCall::DrawPrimitive), 0);   // neither borders nor text
    // The projection: one unit a back-buffer pixel, y downwards, z from -8000 to 8000.
    const Matrix& p = g.getProjection();
    // With these numbers x runs from 0 * 2 / 800 - 1 = -1 at the left edge to 1 at 800, and y from
    // 1 at the top to -1 at 600. Depth is z / 16000 + 0.5, so -8000 gives 0 and 8000 gives 1.
    EXPECT_EQ(p.m[0][0], 2.0f / 800);
    EXPECT_EQ(p.m[1][1], -2.0f / 600);
    EXPECT_EQ(p.m[2][2], 1.0f / 16000);
    EXPECT_EQ(p.m[3][0], -1.0f);
    EXPECT_EQ(p.m[3][1], 1.0f);
    EXPECT_EQ(p.m[3][2], 0.5f);
    EXPECT_EQ(g.getViewProjection().m[0][3], -1.0f);   // transposed
}

TEST_F(GraphicsTest, sizesAndSpriteCountsOutsideTheirRangeAreClampedAndTheFourSettingsAreWrittenBack) {
    // A width or height of zero or less goes back to the default size, while one that is too large
    // is cut to 16384. The reserve is clamped at both ends: 0 becomes 1, and the largest UInt
    // becomes kMaxQuads.
    struct sCase {
        const char* settings;
        Int width, height;
        UInt reserve;
    } cases[] = {
        {"width='0' height='-5' reserve_sprite_count='0'", 800, 600, 1},
        {"width='100000' height='300' reserve_sprite_count='4294967295'", 16384, 300, cSpriteBatch::kMaxQuads},
        {"width='1024' height='768' reserve_sprite_count='16'", 1024, 768, 16},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.settings);
        settings(c.settings);
        cGraphics& g = start();
        EXPECT_EQ(g.getWidth(), c.width);
        EXPECT_EQ(g.getHeight(), c.height);
        EXPECT_EQ(g.getReserveSpriteCount(), c.reserve);
        EXPECT_EQ(g.getBatch().getVertexCapacity(), 4 * c.reserve);
        // Destroying the renderer is what writes the settings back. The fixture's stop() comes
        // after the checks, so the store is still there to be read.
        m_graphics.reset();
        Int width = 0;
        UInt reserve = 0;
        // Starts as the opposite of the expected value, like the two zeros above it, so a property
        // missing from the store fails the checks below.
        Bool fullscreen = true;
        settingStore().getPropertyT("graphics", "width", width);
        settingStore().getPropertyT("graphics", "reserve_sprite_count", reserve);
        settingStore().getPropertyT("graphics", "fullscreen", fullscreen);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(reserve, c.reserve);
        EXPECT_FALSE(fullscreen);
        stop();
    }
}

TEST_F(GraphicsTest, lightConfigurationsAreReadWithTheirCountsClampedAndDirectionsTurned) {
    // The outer count says how many lightsN elements are read, and each element's own count how
    // many light_K groups it has. Keys that are left out, such as light_0_theta, stay zero.
    constants("<lightConfig count='3'/>"
              "<lights0 count='1' ambient='0x40102030' light_0_type='3' light_0_diffuse='0xFF808080' light_0_direction='0 1 0'"
              " light_0_position='1 2 3' light_0_range='50' light_0_attenuation1='0.5' light_0_phi='1.5'/>"
              "<lights1 count='0'/>"
              "<lights2 count='100'/>");
    cGraphics& g = start();
    const auto& configs = g.getLightConfigs();
    ASSERT_EQ(configs.size(), 3u);
    ASSERT_EQ(configs[0].lights.size(), 1u);
    EXPECT_EQ(configs[0].ambient.pack(), 0x40102030u);
    const sLight& l = configs[0].lights[0];
    EXPECT_EQ(l.type, eLightType::Directional);
    // The configured direction (0, 1, 0) comes out with its sign turned, while the position is
    // taken over unchanged.
    EXPECT_EQ(l.direction, (sFloat3 {0, -1, 0}));
    EXPECT_EQ(l.position, (sFloat3 {1, 2, 3}));
    // 0x80 is 128, divided by 255 to give a colour channel; the tolerance allows for the Float's
    // rounding.
    EXPECT_NEAR(l.diffuse.r, 128 / 255.0, 1e-6);
    EXPECT_EQ(l.range, 50.0f);
    EXPECT_EQ(l.attenuation1, 0.5f);
    EXPECT_EQ(l.phi, 1.5f);
    EXPECT_EQ(l.theta, 0.0f);
    EXPECT_TRUE(configs[1].lights.empty());
    // A count of 100 is cut to 8 lights. They are all made although the element describes none of
    // them.
    EXPECT_EQ(configs[2].lights.size(), 8u);
    EXPECT_EQ(configs[2].lights[0].type, eLightType(0));   // zero-filled before its keys are read
    stop();
    // A negative count is treated as 0 and gives an empty list.
    constants("<lightConfig count='-4'/>");
    EXPECT_TRUE(start().getLightConfigs().empty());
}

// ---- frames ----------------------------------------------------------------------------------------

TEST_F(GraphicsTest, beginRenderPresentsThePreviousFrameAndEndRenderDrawsIt) {
    cGraphics& g = start();
    // Both calls come before the first beginRender() and must leave no trace on the device, which
    // the missing Clear confirms.
    g.render(quad(0, 0, 8, 8), nullptr, 0);   // no frame open: ignored
    g.endRender();                            // nothing to close
    EXPECT_EQ(device().count(eGpuCall::Clear), 0);
    g.beginRender();
    EXPECT_EQ(device().m_presents, 0);   // nothing drawn yet to present
    g.render(quad(0, 0, 8, 8), nullptr, 0);
    g.endRender();
    // endRender() draws but does not present; the picture waits for the next beginRender().
    EXPECT_EQ(device().m_presents, 0);
    const auto clears = device().calls(eGpuCall::Clear);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].a, UInt(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL));
    EXPECT_EQ(clears[0].b, 0xFF000000u);
    // Units are depth tested with CMP_GREATER, so the buffer has to start at the smallest depth
    // for anything to pass.
    EXPECT_EQ(clears[0].c, 0u);   // depth 0
    EXPECT_EQ(device().count(eGpuCall::DrawIndexed), 1);
    EXPECT_EQ(device().count(eGpuCall::BeginScene), 1);
    EXPECT_EQ(device().count(eGpuCall::EndScene), 1);
    // The second frame has no sprites but still counts as drawn, so the third beginRender()
    // presents it too.
    g.beginRender();
    EXPECT_EQ(device().m_presents, 1);
    g.endRender();
    g.beginRender();
    EXPECT_EQ(device().m_presents, 2);
}

TEST_F(GraphicsTest, aFrameWhileTheDeviceIsLostDrawsNothingAndTheNextPresentsAgain) {
    cGraphics& g = start();
    frame([&] { g.render(quad(0, 0, 8, 8), nullptr, 0); });
    // Set between two frames, so the next beginRender() finds the device lost before the frame
    // already drawn could be presented.
    device().m_cooperativeLevel = D3DERR_DEVICELOST;
    const auto draws = device().count(eGpuCall::DrawIndexed);
    frame([&] { g.render(quad(0, 0, 8, 8), nullptr, 0); });
    EXPECT_EQ(device().count(eGpuCall::DrawIndexed), draws);
    // One sleep of 10 ms for the whole lost frame: it keeps the loop from spinning, and the render
    // and endRender calls of that frame add no wait of their own.
    EXPECT_EQ(Headless::clock().m_sleeps, std::vector<UInt> {10});
    // Resettable now: the next frame resets the device and draws.
    device().m_cooperativeLevel = D3DERR_DEVICENOTRESET;
    frame([&] { g.render(quad(0, 0, 8, 8), nullptr, 0); });
    EXPECT_EQ(device().count(eGpuCall::Reset), 1);
    // One draw more than before the loss; the sprite of the lost frame was dropped, not kept for
    // later.
    EXPECT_EQ(device().count(eGpuCall::DrawIndexed), draws + 1);
    frame([] {});
    EXPECT_EQ(device().m_presents, 1);   // the frame drawn after the reset
}

TEST_F(GraphicsTest, aResetRebuildsTheDeviceFromTheSettingsAsTheyStandKeepingTheDisplayBox) {
    desktop(1280, 1024);
    cGraphics& g = start();
    // The new size goes to the settings store and not to the renderer, since a reset reads the
    // store again.
    settingStore().setPropertyT("graphics", "width", 1024);
    settingStore().setPropertyT("graphics", "height", 768);
    // This just raises a flag. The reset itself runs in the next beginRender(), which clears the
    // flag once it has succeeded.
    g.setNeedReset(true);
    EXPECT_TRUE(g.isNeedReset());
    frame([] {});
    EXPECT_FALSE(g.isNeedReset());
    const auto resets = device().calls(eGpuCall::Reset);
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].a, 1024u);
    EXPECT_EQ(resets[0].b, 768u);
    EXPECT_EQ(window().m_width, 1024);
    // The box stays 1280 by 960, as found from the desktop at the start, while the back buffer is
    // now 1024 by 768. Both scales are therefore 1.25.
    EXPECT_EQ(g.getScaleX(), 1280.0f / 1024);
    EXPECT_EQ(g.getScaleY(), 960.0f / 768);
    EXPECT_EQ(g.getDisplayWidth(), 1280);
    // The device's states came back to their defaults: the renderer's are set again.
    EXPECT_EQ(device().getRenderState(eRenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device().getRenderState(eRenderState::ZEnable), UInt(ZB_FALSE));
    // To full screen: the desktop's back buffer and the borders.
    settingStore().setPropertyT("graphics", "fullscreen", true);
    g.setNeedReset(true);
    frame([] {});
    EXPECT_EQ(device().calls(eGpuCall::Reset).back().c, 1u);
    // Full screen takes the desktop's width of 1280 and passes over the 1024 that is still in the
    // settings.
    EXPECT_EQ(device().calls(eGpuCall::Reset).back().a, 1280u);
    // The count covers the whole log, so it also shows that the windowed frame before this one
    // drew no borders.
    EXPECT_EQ(device().count(eGpuCall::DrawPrimitive), 1);   // the borders
}

TEST_F(GraphicsTest, aResetThatKeepsFailingFallsBackToAWindowAndThenFailsClearly) {
    settings("fullscreen='1'");
    cGraphics& g = start();
    // The device uses up one queued result per call. After kResetAttempts failures in full screen
    // the queue is empty, and the following call, the one for the window, succeeds.
    device().m_results[eGpuCall::Reset].assign(cGraphics::kResetAttempts, D3DERR_INVALIDCALL);
    g.setNeedReset(true);
    frame([] {});
    const auto resets = device().calls(eGpuCall::Reset);
    // That gives kResetAttempts calls with the full screen flag in c set to 1, then one with 0.
    ASSERT_EQ(resets.size(), size_t(cGraphics::kResetAttempts + 1));
    EXPECT_EQ(resets.front().c, 1u);
    EXPECT_EQ(resets.back().c, 0u);
    EXPECT_EQ(resets.back().result, S_OK);
    EXPECT_FALSE(g.isFullScreen());
    EXPECT_FALSE(window().m_fullscreen);
    Bool fullscreen = true;
    settingStore().getPropertyT("graphics", "fullscreen", fullscreen);
    // The fallback is written to the settings as well, so a later reset does not go back to full
    // screen.
    EXPECT_FALSE(fullscreen);
    // A sleep of 100 ms between two attempts.
    EXPECT_EQ(Headless::clock().m_sleeps, std::vector<UInt>(cGraphics::kResetAttempts - 1, 100));

    // The renderer is in a window by now and has no mode left to fall back to, so the same number
    // of failures ends in an exception.
    device().m_results[eGpuCall::Reset].assign(cGraphics::kResetAttempts, D3DERR_INVALIDCALL);
    g.setNeedReset(true);
    // The call stack's text is part of the message and the stack stays filled after a throw. It is
    // emptied before, so that the text can be compared exactly, and again afterwards for the tests
    // that follow.
    callStack().clear();
    try {
        g.beginRender();
        FAIL() << "the reset did not fail";
    } catch (const cString& e) {
        // The message has a heading, the failed expression, the name of the error code and then
        // the call stack with the innermost function first.
        EXPECT_EQ(e, "Direct3D function call failed\nm_device->Reset(&m_d3dpp)\nD3DERR_INVALIDCALL\n\nCall Stack:\nvoid cGraphics::reset()\n"
                     "void cGraphics::beginRender()");
    }
    callStack().clear();
}

TEST_F(GraphicsTest, aDeviceThatCannotBeMadeFailsWithTheReason) {
    Headless::gpu().m_failCreate = true;
    callStack().clear();
    try {
        start();
        FAIL() << "no failure";
    } catch (const cString& e) {
        // The reason depends on the device, so the check is limited to two things: the constructor
        // is named in the call stack, and the first line is not empty.
        EXPECT_NE(e.find("\ncGraphics::cGraphics(sContext &_context)"), String::npos) << e;
        EXPECT_FALSE(e.substr(0, e.find('\n')).empty());
    }
    callStack().clear();
    stop();
    Headless::gpu().m_failCreate = false;
    // Creation works again here, but with no depth format on offer the renderer cannot get a
    // stencil buffer, which the mask flags need.
    Headless::gpu().m_depthFormats.clear();
    EXPECT_EQ(errorOf([&] { start(); }), "Default video card dosn't support stensil buffer.");
    // A constructor that throws must not leave the global instance pointers behind, as they would
    // point to an object that does not exist.
    EXPECT_FALSE(iGraphics::instance());
    EXPECT_FALSE(iResourceFactory::instance());
    callStack().clear();
}

// ---- chunks --------------------------------------------------------------------------------------

TEST_F(GraphicsTest, spritesOfEqualStateMergeAndTheNextStateStartsAChunk) {
    cGraphics& g = start();
    const TEXTURE a = newTexture(), b = newTexture();
    cTexture ta(a), tb(b);
    frame([&] {
        // The first two sprites share texture and flags and become one chunk of 8 vertices and 12
        // indices. The third differs by texture and starts at vertex 8, index 12. The fourth
        // differs by flags and starts at vertex 12, index 18.
        g.render(quad(0, 0, 10, 10), &ta, 0);
        g.render(quad(10, 0, 20, 10), &ta, 0);
        g.render(quad(20, 0, 30, 10), &tb, 0);
        g.render(quad(30, 0, 40, 10), &tb, 2);
    });
    const auto& chunks = g.getChunks();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].texture, a.handle);
    EXPECT_EQ(chunks[0].vertices, 8u);
    EXPECT_EQ(chunks[0].triangles, 4u);
    EXPECT_EQ(chunks[1].texture, b.handle);
    EXPECT_EQ(chunks[1].startIndex, 12u);
    EXPECT_EQ(chunks[1].firstVertex, 8u);
    EXPECT_EQ(chunks[2].flags, 2);
    EXPECT_EQ(chunks[2].firstVertex, 12u);
    EXPECT_EQ(chunks[2].startIndex, 18u);
    const auto draws = device().calls(eGpuCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].b, 8u);    // first vertex
    EXPECT_EQ(draws[1].c, 4u);    // vertices
    EXPECT_EQ(draws[1].d, 12u);   // start index
    EXPECT_EQ(draws[1].e, 2u);    // triangles
    EXPECT_EQ(g.getTriangleCount(), 0u);   // counted for the overlay, then reset
    // The indices of the one-cell grid: (a, b, a + 1) and (a + 1, b, b + 1).
    const UInt* i = indexData(device(), g.getBatch().getIndices());
    // These are the second sprite's six indices. Its first vertex is 4, so a = 4 and b = 6: vertex
    // numbers go on counting from sprite to sprite and do not start again at 0.
    EXPECT_EQ(std::vector<UInt>(i + 6, i + 12), (std::vector<UInt> {4, 6, 5, 5, 6, 7}));
}

TEST_F(GraphicsTest, aSubdividedSpriteIsAGridWithBilinearPositionsAndColours) {
    cGraphics& g = start();
    // The quad just supplies the remaining fields; all four corners are replaced. They are ordered
    // top left, top right, bottom left, bottom right, and are uneven on purpose so that a swapped
    // pair would show.
    sSprite s = quad(0, 0, 0, 0);
    s.corners[0] = {10, 20, 0xFF000000u};
    s.corners[1] = {30, 20, 0xFFFF0000u};
    s.corners[2] = {14, 40, 0x0000FF00u};
    s.corners[3] = {50, 60, 0xFF0000FFu};
    // Two cells a side make 3 * 3 = 9 vertices and 2 * 2 * 2 = 8 triangles. Vertices are stored
    // row by row, so number 4 is the centre and number 8 is corner 3.
    s.subdivisions = 2;
    s.left = 0.5f;
    s.right = 1;
    frame([&] { g.render(s, nullptr, 0); });
    ASSERT_EQ(g.getChunks().size(), 1u);
    EXPECT_EQ(g.getChunks()[0].vertices, 9u);
    EXPECT_EQ(g.getChunks()[0].triangles, 8u);
    EXPECT_EQ(device().calls(eGpuCall::DrawIndexed)[0].e, 8u);
    const sSpriteVertex* v = vertexData(device(), g.getBatch().getVertices());
    // Corner 0 lands half a pixel up and left in a window.
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].y, 19.5f);
    EXPECT_EQ(v[8].x, 49.5f);
    // The centre: the bilinear middle of the corners, the average of their colours.
    EXPECT_EQ(v[4].x, (10 + 30 + 14 + 50) / 4.0f - 0.5f);
    EXPECT_EQ(v[4].y, (20 + 20 + 40 + 60) / 4.0f - 0.5f);
    // Three of the four corners have full alpha and one has none, which gives 0.75. Red, green and
    // blue are each full in a single corner, which gives 0.25.
    EXPECT_EQ(v[4].color, DXColor(0.25f, 0.25f, 0.25f, 0.75f).pack());
    // Halfway between left = 0.5 and right = 1.
    EXPECT_EQ(v[4].u, 0.75f);
    EXPECT_EQ(v[4].v, 0.5f);
    EXPECT_EQ(v[2].u, 1.0f);
    const UInt* i = indexData(device(), g.getBatch().getIndices());
    // In a grid three vertices wide the row below is 3 further on: the first cell has a = 0 and b
    // = 3.
    EXPECT_EQ(std::vector<UInt>(i, i + 6), (std::vector<UInt> {0, 3, 1, 1, 3, 4}));
    EXPECT_EQ(g.getBatch().getIndexCount(), 0u);   // the counters are reset after drawing
}

TEST_F(GraphicsTest, inFullScreenSpritesAreScaledIntoTheBoxWithoutTheHalfPixel) {
    desktop(1280, 1024);
    settings("fullscreen='1'");
    cGraphics& g = start();
    frame([&] { g.render(quad(10, 20, 30, 40), nullptr, 0); });
    const sSpriteVertex* v = vertexData(device(), g.getBatch().getVertices());
    // x is 10 * 1.6 = 16 and y is 20 * 1.6 + 32 = 64. The opposite corner is 30 * 1.6 = 48 and 40
    // * 1.6 + 32 = 96.
    EXPECT_EQ(v[0].x, 16.0f);
    EXPECT_EQ(v[0].y, 64.0f);
    EXPECT_EQ(v[3].x, 48.0f);
    EXPECT_EQ(v[3].y, 96.0f);
}

TEST_F(GraphicsTest, unitsAreChunksOfTheirOwnAndTheSpriteAfterOneStartsAnother) {
    cGraphics& g = start();
    // Chunks keep pointers to the units, so these are declared outside the frame and outlive both
    // its drawing and the checks on the chunk list.
    sUnit u1, u2;
    frame([&] {
        g.render(quad(0, 0, 4, 4), nullptr, 0);
        g.render(u1, 0);
        g.render(u2, 32);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
        g.render(quad(4, 0, 8, 4), nullptr, 0);
    });
    const auto& chunks = g.getChunks();
    // The first and the last chunk have equal state but stay apart: merging them would move
    // sprites across the units and change the drawing order.
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[1].unit, &u1);
    EXPECT_EQ(chunks[2].unit, &u2);
    EXPECT_EQ(chunks[2].flags, 32);
    EXPECT_EQ(chunks[3].unit, nullptr);
    // A unit takes nothing from the sprite buffers, so counting goes on right after the first
    // sprite's 4 vertices and 6 indices.
    EXPECT_EQ(chunks[3].firstVertex, 4u);
    EXPECT_EQ(chunks[3].startIndex, 6u);
    EXPECT_EQ(chunks[3].vertices, 8u);
    // A frame of one unit: the unit is the first chunk.
    frame([&] { g.render(u1, 0); });
    ASSERT_EQ(g.getChunks().size(), 1u);
    EXPECT_EQ(g.getChunks()[0].unit, &u1);
}

TEST_F(GraphicsTest, aUnitIsDrawnWithThe3DStatesAndItsLightsAndTheSpritesGoBackTo2D) {
    constants("<lightConfig count='2'/><lights0 count='2' ambient='0xFF204060'/><lights1 count='1'/>");
    cGraphics& g = start();
    sUnit lit, plain;
    lit.lighting = true;
    lit.lightTable = 0;
    lit.material.diffuse = {0.5f, 0.5f, 0.5f, 1};
    frame([&] {
        g.render(lit, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    // One call for each of the two lights of configuration 0.
    EXPECT_EQ(device().count(eGpuCall::LightEnable), 2);
    const auto states = drawStates(device());
    ASSERT_EQ(states.size(), 1u);   // the sprite; the unit's mesh has nothing to draw
    EXPECT_EQ(states[0].rs(eRenderState::ZEnable), UInt(ZB_FALSE));
    EXPECT_EQ(states[0].rs(eRenderState::CullMode), UInt(CULL_NONE));
    EXPECT_EQ(states[0].rs(eRenderState::Lighting), 0u);
    // The unit makes no draw call at which its states could be sampled, so they are searched for
    // in the whole log instead.
    const auto renderStates = device().calls(eGpuCall::RenderState);
    const auto setTo = [&](eRenderState s, UInt value) {
        return std::any_of(renderStates.begin(), renderStates.end(), [&](const sGpuRecord& r) { return r.a == UInt(s) && r.b == value; });
    };
    EXPECT_TRUE(setTo(eRenderState::ZFunc, CMP_GREATER));
    EXPECT_TRUE(setTo(eRenderState::CullMode, CULL_CCW));
    EXPECT_TRUE(setTo(eRenderState::Ambient, 0xFF204060u));
    // Back in 2D the device holds a plain white material; the unit's half-grey diffuse colour must
    // not tint what comes after it.
    EXPECT_EQ(device().m_state.material, (sMaterial {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 7.0f}));
    // A smaller configuration after a larger one lights with its own lights only.
    plain.lighting = true;
    plain.lightTable = 1;
    frame([&] { g.render(plain, 0); });
    // Configuration 1 has a single light. Light 1 is still on from configuration 0 and has to be
    // switched off for this unit.
    EXPECT_TRUE(device().getLightEnable(0));
    EXPECT_FALSE(device().getLightEnable(1));
    // A table outside the configurations has no lights and no ambient light.
    for (Int table : {2, -1}) {
        // Lighting with configuration 0 first switches both lights and the ambient colour on.
        // Without it the checks below would pass even if a bad table index were just ignored.
        plain.lightTable = 0;
        frame([&] { g.render(plain, 0); });
        plain.lightTable = table;
        frame([&] { g.render(plain, 0); });
        EXPECT_FALSE(device().getLightEnable(0)) << table;
        EXPECT_FALSE(device().getLightEnable(1)) << table;
        EXPECT_EQ(device().getRenderState(eRenderState::Ambient), 0u) << table;
        EXPECT_EQ(device().getRenderState(eRenderState::Lighting), 0u); // back in 2D
    }
}

// ---- render flags -----------------------------------------------------------------------------------

// What one chunk's draw finds for each flag, in a window and in full screen.
TEST_F(GraphicsTest, everyRenderFlagSetsItsStateTable) {
    // The blend column is expected for both blending and the alpha test, which flag 2 turns off
    // together. The filter column is the minifying filter in both modes and the magnifying one in
    // a window; fullScreenMag replaces the latter in full screen. In the row for 160, which is 32
    // and 128 together, linear filtering wins over anisotropic.
    struct sCase {
        Int flags;
        UInt src, dest, blend, alphaRef, stencil, filter, fullScreenMag;
    } cases[] = {
        {0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0, 0, TEXF_POINT, TEXF_ANISOTROPIC},
        {1, BLEND_DESTCOLOR, BLEND_SRCALPHA, 1, 0, 0, TEXF_POINT, TEXF_POINT},
        {2, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, 0, 0, TEXF_POINT, TEXF_ANISOTROPIC},
        {32, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0, 0, TEXF_LINEAR, TEXF_ANISOTROPIC},
        {64, BLEND_DESTCOLOR, BLEND_SRCALPHA, 1, 0, 0, TEXF_POINT, TEXF_ANISOTROPIC},
        {128, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0, 0, TEXF_ANISOTROPIC, TEXF_ANISOTROPIC},
        {160, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0, 0, TEXF_LINEAR, TEXF_ANISOTROPIC},
        {256, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0xA0, 0, TEXF_POINT, TEXF_ANISOTROPIC},
        // Inside the mask the alpha reference stays as the chunk before (256) left it.
        {8 | 256, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1, 0xA0, 1, TEXF_POINT, TEXF_ANISOTROPIC},
        {1 | 2 | 32, BLEND_DESTCOLOR, BLEND_SRCALPHA, 0, 0, 0, TEXF_LINEAR, TEXF_POINT},
    };
    // Each mode gets a fresh renderer, while the cases within a mode share one and run in table
    // order. The row for 8 | 256 relies on that, so keep it directly after the row for 256.
    for (Bool fullScreen : {false, true}) {
        settings(fullScreen ? "fullscreen='1'" : "");
        cGraphics& g = start();
        for (const sCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "flags " << c.flags << (fullScreen ? " full screen" : " window"));
            frame([&] { g.render(quad(0, 0, 4, 4), nullptr, c.flags); });
            // The log grows over all the cases of a mode; the last draw in it is the one just
            // made.
            const sDrawState s = drawStates(device()).back();
            EXPECT_EQ(s.rs(eRenderState::SrcBlend), c.src);
            EXPECT_EQ(s.rs(eRenderState::DestBlend), c.dest);
            EXPECT_EQ(s.rs(eRenderState::AlphaBlendEnable), c.blend);
            EXPECT_EQ(s.rs(eRenderState::AlphaTestEnable), c.blend);
            EXPECT_EQ(s.rs(eRenderState::AlphaFunc), UInt(CMP_GREATER));
            EXPECT_EQ(s.rs(eRenderState::AlphaRef), c.alphaRef);
            EXPECT_EQ(s.rs(eRenderState::StencilEnable), c.stencil);
            // The comparison, reference and pass operation have an effect only with the stencil
            // on, so they are not checked for the other rows.
            if (c.stencil) {
                EXPECT_EQ(s.rs(eRenderState::StencilFunc), UInt(CMP_EQUAL));
                EXPECT_EQ(s.rs(eRenderState::StencilRef), 1u);
                EXPECT_EQ(s.rs(eRenderState::StencilPass), UInt(STENCILOP_KEEP));
            }
            EXPECT_EQ(s.ts(eTextureStageState::MinFilter), c.filter);
            EXPECT_EQ(s.ts(eTextureStageState::MagFilter), fullScreen ? c.fullScreenMag : c.filter);
            EXPECT_EQ(s.rs(eRenderState::ZEnable), UInt(ZB_FALSE));
            EXPECT_EQ(s.rs(eRenderState::Lighting), 0u);
        }
        stop();
    }
}

TEST_F(GraphicsTest, aMaskPassMarksTheStencilWithItsOwnAlphaTestAndBlendingEvenAfterAnOpaqueChunk) {
    cGraphics& g = start();
    frame([&] {
        g.render(quad(0, 0, 4, 4), nullptr, 2);         // opaque: no blending, no alpha test
        // Flag 4 draws its chunk twice, first into the stencil and then normally, so three sprites
        // give four draws.
        g.render(quad(0, 0, 4, 4), nullptr, 4 | 32);    // the mask, then drawn normally
        g.render(quad(0, 0, 4, 4), nullptr, 8);         // inside the mask
    });
    const auto states = drawStates(device());
    ASSERT_EQ(states.size(), 4u);
    const sDrawState& mask = states[1];
    EXPECT_EQ(mask.rs(eRenderState::StencilEnable), 1u);
    EXPECT_EQ(mask.rs(eRenderState::StencilFunc), UInt(CMP_ALWAYS));
    EXPECT_EQ(mask.rs(eRenderState::StencilRef), 1u);
    EXPECT_EQ(mask.rs(eRenderState::StencilMask), 0xFFFFFFFFu);
    EXPECT_EQ(mask.rs(eRenderState::StencilWriteMask), 0xFFFFFFFFu);
    EXPECT_EQ(mask.rs(eRenderState::StencilFail), UInt(STENCILOP_KEEP));
    EXPECT_EQ(mask.rs(eRenderState::StencilZFail), UInt(STENCILOP_KEEP));
    // REPLACE writes the reference value 1 wherever a pixel passes, and flag 8 later draws where
    // the stencil equals 1.
    EXPECT_EQ(mask.rs(eRenderState::StencilPass), UInt(STENCILOP_REPLACE));
    // A much higher threshold than for normal drawing: faint pixels at a sprite's edge do not
    // become part of the mask.
    EXPECT_EQ(mask.rs(eRenderState::AlphaRef), 0x88u);
    // Zero times the source plus one times the destination leaves the picture as it was, so this
    // pass changes the stencil and not the colours.
    EXPECT_EQ(mask.rs(eRenderState::SrcBlend), UInt(BLEND_ZERO));
    EXPECT_EQ(mask.rs(eRenderState::DestBlend), UInt(BLEND_ONE));
    EXPECT_EQ(mask.rs(eRenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(mask.rs(eRenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(mask.ts(eTextureStageState::MinFilter), UInt(TEXF_LINEAR));
    const sDrawState& normal = states[2];
    EXPECT_EQ(normal.rs(eRenderState::StencilEnable), 0u);
    // The mask's threshold must not stay behind, or the normal pass would lose the sprite's faint
    // pixels.
    EXPECT_EQ(normal.rs(eRenderState::AlphaRef), 0u);
    EXPECT_EQ(normal.rs(eRenderState::SrcBlend), UInt(BLEND_SRCALPHA));
    // d is the start index: the second pass draws the same indices again, with no second copy in
    // the buffers.
    EXPECT_EQ(normal.draw.d, mask.draw.d);   // the same sprites twice
    const sDrawState& inside = states[3];
    EXPECT_EQ(inside.rs(eRenderState::StencilEnable), 1u);
    EXPECT_EQ(inside.rs(eRenderState::StencilFunc), UInt(CMP_EQUAL));
}

TEST_F(GraphicsTest, drawingInsideTheMaskKeepsTheAlphaReferenceThePreviousChunkLeft) {
    cGraphics& g = start();
    frame([&] {
        g.render(quad(0, 0, 4, 4), nullptr, 256);
        // Flag 8 alone sets no alpha reference and so inherits 0xA0 from the chunk before it. In
        // the third sprite flag 4 comes first, and its normal pass puts the reference to 0 before
        // the inside drawing uses it.
        g.render(quad(0, 0, 4, 4), nullptr, 8);
        g.render(quad(0, 0, 4, 4), nullptr, 4 | 8);
    });
    const auto states = drawStates(device());
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[1].rs(eRenderState::AlphaRef), 0xA0u);
    EXPECT_EQ(states[2].rs(eRenderState::AlphaRef), 0x88u);   // the mask pass of 4 | 8
    EXPECT_EQ(states[3].rs(eRenderState::AlphaRef), 0u);      // after it, then inside
    EXPECT_EQ(states[3].rs(eRenderState::StencilEnable), 1u);
}

TEST_F(GraphicsTest, statesAreSetOnlyWhenTheyDiffer) {
    cGraphics& g = start();
    frame([&] { g.render(quad(0, 0, 4, 4), nullptr, 0); });
    // The first frame has brought the device to the 2D states. With the log emptied, whatever is
    // counted below was set needlessly by the second frame.
    device().m_log.clear();
    frame([&] {
        g.render(quad(0, 0, 4, 4), nullptr, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    EXPECT_EQ(device().count(eGpuCall::RenderState), 0);
    EXPECT_EQ(device().count(eGpuCall::TextureStageState), 0);
    // Both sprites are in one chunk, so the frame really drew and the zeros above are not those of
    // a skipped frame.
    EXPECT_EQ(device().count(eGpuCall::DrawIndexed), 1);
}

TEST_F(GraphicsTest, wireframeDrawsWithoutTexturesAndShowTrianglesClearsBlackAndCounts) {
    constants("<graphics show_triangles='1' back_color='0xFF102030'/>");
    cGraphics& g = start();
    const TEXTURE t = newTexture();
    cTexture texture(t);
    g.showTriangles(true);
    EXPECT_TRUE(g.isShowTriangles());
    EXPECT_EQ(device().getRenderState(eRenderState::FillMode), UInt(FILL_WIREFRAME));
    frame([&] { g.render(quad(0, 0, 4, 4), &texture, 0); });
    // The sprite was queued with a texture, but wireframe binds none, so the lines have their
    // vertex colours.
    EXPECT_EQ(drawStates(device()).back().texture, 0u);
    // Black replaces the configured back colour while the triangles are shown.
    EXPECT_EQ(device().calls(eGpuCall::Clear).back().b, 0xFF000000u);
    EXPECT_EQ(g.getOverlayText(), u"Triangles: 2\n\n");
    g.showTriangles(false);
    EXPECT_EQ(device().getRenderState(eRenderState::FillMode), UInt(FILL_SOLID));
    frame([&] { g.render(quad(0, 0, 4, 4), &texture, 0); });
    // The same sprite is textured again, so wireframe mode must not leave the device or the cached
    // states without the texture.
    EXPECT_EQ(drawStates(device()).back().texture, t.handle);
}

// ---- capacity ----------------------------------------------------------------------------------------

TEST_F(GraphicsTest, aFrameBeyondTheBuffersGrowsThemAndKeepsEverySpriteWithinBounds) {
    // Room for 8 vertices at the start, so the third sprite already forces the buffers to grow in
    // the middle of a frame.
    settings("reserve_sprite_count='2'");
    cGraphics& g = start();
    const TEXTURE a = newTexture(), b = newTexture();
    cTexture ta(a), tb(b);
    constexpr UInt kSprites = 20000;   // 80000 vertices: beyond what 16-bit indices reach
    frame([&] {
        // The first three sprites use one texture and the rest the other. The chunk boundary at
        // vertex 3 * 4 = 12 has to survive each later growth.
        for (UInt k = 0; k < kSprites; ++k) g.render(quad(Float(k % 800), 0, Float(k % 800 + 1), 1), k < 3 ? &ta : &tb, 0);
    });
    EXPECT_GT(g.getBatch().getGrowCount(), 0u);
    EXPECT_GE(g.getBatch().getVertexCapacity(), 4 * kSprites);
    // Growth raises the capacity and leaves the configured reserve alone; otherwise one heavy
    // frame would end up in the settings.
    EXPECT_EQ(g.getReserveSpriteCount(), 2u);
    const auto& chunks = g.getChunks();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].firstVertex, 12u);
    EXPECT_EQ(chunks[1].vertices, 4 * (kSprites - 3));
    const auto draws = device().calls(eGpuCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& d : draws) EXPECT_EQ(d.result, S_OK);   // every index within the buffers
    const UInt* i = indexData(device(), g.getBatch().getIndices());
    // The sixth index of the last sprite is its fourth vertex, 4 * 20000 - 1 = 79999, a number
    // that 16 bits would have cut short.
    EXPECT_EQ(i[6 * (kSprites - 1) + 5], 4 * kSprites - 1);
    // What the first sprites wrote before the growth moved along.
    const sSpriteVertex* v = vertexData(device(), g.getBatch().getVertices());
    // Vertex 4 is the first corner of sprite 1, at x = 1 less the half pixel of a window.
    EXPECT_EQ(v[4].x, 0.5f);
    // A reset brings the buffers back to the reserve.
    g.setNeedReset(true);
    frame([] {});
    EXPECT_EQ(g.getBatch().getVertexCapacity(), 8u);
    Bool written = false;
    // Destroying the renderer writes the settings, and the value has to be the reserve of 2 and
    // not the grown capacity.
    m_graphics.reset();
    UInt reserve = 0;
    written = settingStore().getPropertyT("graphics", "reserve_sprite_count", reserve);
    EXPECT_TRUE(written);
    EXPECT_EQ(reserve, 2u);
}

TEST_F(GraphicsTest, aSpriteFinerThanTheBuffersCanEverHoldIsNotDrawn) {
    cGraphics& g = start();
    sSprite s = quad(0, 0, 4, 4);
    // One more than this wraps to 0 in 32 bits, so a size worked out from subdivisions + 1 would
    // look tiny. The second value, 4096, does not wrap at that step but asks for 4097 * 4097 =
    // 16785409 vertices.
    s.subdivisions = 0xFFFFFFFFu;
    frame([&] {
        g.render(s, nullptr, 0);
        s.subdivisions = 4096;
        g.render(s, nullptr, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    // Both oversized sprites leave neither a chunk nor vertices behind, and the ordinary one after
    // them is still drawn.
    ASSERT_EQ(g.getChunks().size(), 1u);
    EXPECT_EQ(g.getChunks()[0].vertices, 4u);
}

// ---- overlay, shaders, textures by path --------------------------------------------------------------

TEST_F(GraphicsTest, theOverlayLinesAreQueuedForOneFrameAndDrawnWithTheSystemFont) {
    constants("<graphics show_fps='1' show_cursor_pos='1' sys_font_color='0xFF00FF00'/>");
    cGraphics& g = start();
    frame([&] {
        g.textOut(u"one");
        g.textOut(u"two");
    });
    // Without the frame clock the rate is 0; without the frame driver there is no cursor line.
    EXPECT_EQ(g.getOverlayText(), u"one\ntwo\nFPS: 0\n\n");
    // Drawn as one quad of the raster's size in the font colour.
    const auto quads = device().calls(eGpuCall::DrawPrimitive);
    ASSERT_EQ(quads.size(), 1u);
    // Two triangles: all the lines are in one texture and on one quad, not one quad per line or
    // glyph.
    EXPECT_EQ(quads[0].c, 2u);
    const auto updates = device().calls(eGpuCall::UpdateTexture);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().b, 8u * 6);    // "FPS: 0" at 8 pixels a glyph
    EXPECT_EQ(updates.back().c, 16u * 5);   // five lines of 16: every line ends with a line feed
    frame([] {});
    // Lines given to textOut() last for one frame, while the rate is added again in each.
    EXPECT_EQ(g.getOverlayText(), u"FPS: 0\n\n");
}

TEST_F(GraphicsTest, spritesCarryingAShaderDrawWithItsInertHandleAndTheirConstants) {
    writeFile(root() / "Shaders/wave.vsh", "vs.1.1\nmov oPos, v0\n");
    cGraphics& g = start();
    // The file is stored as wave.vsh and asked for as Wave.vsh, so this also checks that the case
    // of a name does not matter. The returned pointer is a counted reference, given back by
    // release() at the end.
    cShader* shader = static_cast<cShader*>(cache().getShader("Shaders/Wave.vsh"));
    EXPECT_EQ(shader->getType(), RT_SHADER);
    EXPECT_EQ(std::string(shader->getBytes().begin(), shader->getBytes().end()), "vs.1.1\nmov oPos, v0\n");
    ASSERT_TRUE(shader->getHandle());
    EXPECT_EQ(device().m_shaders.count(shader->getHandle().handle), 1u);
    const Float wave[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Two registers from number 4 on, with four floats each, so all eight values are used. The
    // other set has the same register and data but a count of 1.
    const SHADER_CONSTANTS constants = {{4, wave, 2}};
    const SHADER_CONSTANTS others = {{4, wave, 1}};
    sSprite s = quad(0, 0, 4, 4);
    s.setShader(shader);
    // One reference is the test's own and one the sprite's. Copying the sprite adds another, and
    // the copy's end gives it back.
    EXPECT_EQ(shader->getCount(), 2);
    s.constants = &constants;
    {
        sSprite copy = s;
        EXPECT_EQ(shader->getCount(), 3);
    }
    EXPECT_EQ(shader->getCount(), 2);
    frame([&] {
        g.render(s, nullptr, 0);
        g.render(s, nullptr, 0);
        // The chunk keeps the pointer it was queued with, so changing the sprite afterwards does
        // not affect it. A different constants pointer is enough to start a new chunk even with
        // the same shader. The sets must live until endRender() has drawn them.
        s.constants = &others;
        g.render(s, nullptr, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    ASSERT_EQ(g.getChunks().size(), 3u);
    EXPECT_EQ(g.getChunks()[0].shader, shader->getHandle().handle);
    EXPECT_EQ(g.getChunks()[0].vertices, 8u);
    // The plain sprite at the end returns to drawing without a shader.
    EXPECT_EQ(g.getChunks()[2].shader, 0u);
    const auto shaders = device().calls(eGpuCall::VertexShader);
    ASSERT_FALSE(shaders.empty());
    EXPECT_EQ(shaders[0].a, shader->getHandle().handle);
    const auto registers = device().calls(eGpuCall::ShaderConstant);
    ASSERT_GE(registers.size(), 2u);
    // Registers 0 to 3 take the view and projection matrix before the sprite's own constants
    // follow from 4. It is sent transposed, so the fourth float is the x offset of -1.
    EXPECT_EQ(registers[0].a, 0u);
    EXPECT_EQ(registers[0].b, 4u);
    EXPECT_EQ(registers[0].values[3], g.getViewProjection().m[0][3]);
    EXPECT_EQ(registers[1].a, 4u);
    EXPECT_EQ(registers[1].values, std::vector<Float>(wave, wave + 8));
    EXPECT_EQ(device().calls(eGpuCall::DrawIndexed).size(), 3u);
    EXPECT_EQ(device().calls(eGpuCall::DrawIndexed).back().result, S_OK);
    s.setShader(nullptr);
    EXPECT_EQ(shader->getCount(), 1);
    // Giving the handle back and making it again.
    const UInt old = shader->getHandle().handle;
    shader->preUpdate();
    EXPECT_EQ(device().m_shaders.count(old), 0u);
    shader->update();
    EXPECT_NE(shader->getHandle().handle, old);
    shader->release();
}

TEST_F(GraphicsTest, aTexturePathDrawsTheCachedTextureAndAnEmptyPathOnlyTheVertexColours) {
    sImage image;
    image.width = image.height = 2;
    image.pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    image.hasAlpha = true;
    const std::vector<unsigned char> dds = encodeDds(image);
    writeFile(root() / "Textures/one.dds", std::string(dds.begin(), dds.end()));
    cGraphics& g = start();
    frame([&] {
        g.render(quad(0, 0, 4, 4), String(), true);
        // The file is written as one.dds and asked for with other capitals here and in the lookup
        // below, and both must lead to the same cached texture.
        g.render(quad(0, 0, 4, 4), String("Textures/One.dds"), false);
    });
    ASSERT_EQ(g.getChunks().size(), 2u);
    EXPECT_EQ(g.getChunks()[0].texture, 0u);
    EXPECT_EQ(g.getChunks()[0].flags, 1);   // the Bool is the flags
    cTexture* one = texture("textures/one.dds");
    EXPECT_EQ(g.getChunks()[1].texture, one->getTexture().handle);
    EXPECT_EQ(g.getChunks()[1].flags, 0);
    EXPECT_EQ(one->getCount(), 1);   // only this test's reference: the frame gave its own back
    one->release();
}

// ---- screenshots ---------------------------------------------------------------------------------

TEST_F(GraphicsTest, aScreenshotIsTheBackBufferAsADdsNamedByTheTimeAndAFailedOneOnlyLogs) {
    cTempDir cwd(true);   // where the error log goes
    constants("<graphics back_color='0x336699'/>");
    cGraphics& g = start();
    // A frame is needed first so that the back buffer holds the back colour when the picture is
    // taken.
    frame([] {});
    g.screenshot();
    EXPECT_EQ(g.getScreenshotName(), "12-24-0918-03-11.dds");
    const std::string file = readFile(common() / "12-24-0918-03-11.dds");
    ASSERT_FALSE(file.empty());
    const sImage read = Platform::images().decode(file.data(), file.size());
    EXPECT_EQ(read.width, 800);
    // The back colour was given without alpha, and the saved pixel is fully opaque.
    EXPECT_EQ(read.pixels[0], 0xFF336699u);
    EXPECT_FALSE(std::filesystem::exists(cwd.path() / "error.log"));
    // A directory in the way: the picture is not saved, the game goes on.
    Headless::clock().m_dateTime.second = 12;
    // The directory has a child so that it is not empty and cannot simply be replaced by the file.
    std::filesystem::create_directories(common() / "12-24-0918-03-12.dds" / "x");
    g.screenshot();
    // screenshot() deals with the error itself: nothing is thrown to the caller, and the call
    // stack is left empty for later messages.
    EXPECT_TRUE(callStack().empty());
    const std::string log = readFile(cwd.path() / "error.log");
    EXPECT_NE(log.find("void cGraphics::screenshot()"), std::string::npos) << log;
}
