// The renderer. Sections: construction and destruction; the settings, constants and lights; the
// display mode and the device parameters; device states; the frame (beginRender, endRender, the
// chunk list, the borders and the overlay); the reset; sprites and units; the resource factory;
// masks, screenshots and coordinates.
#include "engine/graphics/Graphics.h"

#include "engine/core/Constants.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/GraphicsKinds.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/OverlayText.h"
#include "engine/graphics/Shader.h"
#include "engine/resource/ResourceManager.h"
#include "platform/Platform.h"
#include "platform/codecs/DdsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace Engine {

using namespace Platform;

namespace {

constexpr const char* GRAPHICS = "graphics";
// The largest logical side the settings may ask for.
constexpr Int kMaxScreenSide = 16384;
// Caps the light configurations the constants may ask for, so a wrong count cannot size the list
// without bound: a count of 1000 gives 64 and a negative one gives 0.
constexpr Int kMaxLightConfigs = 64;
// This is both the most lights one configuration keeps and the least number of device slots
// switchTo3D goes through when it turns off leftovers. Slots filled up to this number must stay
// within the range that is cleared.
constexpr ULong kMaxLights = 8;
// Two bars, each a rectangle of two triangles with three vertices of its own. drawBorders draws 4
// triangles from this, so the two numbers change together.
constexpr UInt kBorderVertices = 12;

// Every device the renderers of this process made gets its own number, so that objects of a device
// that has gone are never taken for objects of the next one.
UInt g_deviceSerials = 0;

// The sixteen floats go over in storage order, row by row and not transposed, which is what
// setTransform and setWorldMatrix are given. The matrix for vertex shaders is transposed
// separately in setupDevice.
sMatrix toDevice(const Matrix& m) {
    sMatrix out;
    std::memcpy(out.data(), m.data(), sizeof(Float) * 16);
    return out;
}

// Swaps rows and columns into a new matrix, so the source can be an expression such as the view
// times the projection.
Matrix transposed(const Matrix& m) {
    Matrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[c][r];
    }
    return out;
}

// The left-handed orthographic projection of the box left..right, bottom..top, near..far.
Matrix orthoOffCenterLH(Float l, Float r, Float b, Float t, Float zn, Float zf) {
    // Built for row vectors, with the offsets in the last row. Opposite sides must differ, or the
    // divisions have a zero below them. For 0..800 across, x = 0 gives -1, x = 400 gives 0 and x =
    // 800 gives 1. Passing the larger y as the bottom turns the axis over, so y = 0 lands at the
    // top.
    Matrix m;
    m.m[0][0] = 2 / (r - l);
    m.m[1][1] = 2 / (t - b);
    m.m[2][2] = 1 / (zf - zn);
    m.m[3][0] = (l + r) / (l - r);
    m.m[3][1] = (t + b) / (b - t);
    m.m[3][2] = zn / (zn - zf);
    m.m[3][3] = 1;
    return m;
}

sColorValue toColorValue(const DXColor& c) { return {c.r, c.g, c.b, c.a}; }

// A number as a wide text stream writes it by default: six significant digits.
WString wideNumber(Double value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point and leaves out digit grouping whatever the
    // process locale is. 59.94 comes out as 59.94, and 1234567 as 1.23457e+06.
    out.imbue(std::locale::classic());
    out << value;
    const std::string text = out.str();
    // The characters are widened one by one, which is enough because a number in the classic
    // locale is plain ASCII.
    return WString(text.begin(), text.end());
}

// Every load type other than RLT_MANAGED goes to the default pool. Direct3D requires objects in
// that pool to be released before a device reset, while managed ones survive it.
ePool poolOf(eResourceLoadType type) { return type == RLT_MANAGED ? ePool::Managed : ePool::Default; }

// Gives the smallest power of two that is not below the value: 0 and 1 give 1, 256 stays 256, 300
// gives 512. The loop stops at the top bit, since one more shift would make p zero and the loop
// would not end.
UInt nextPowerOfTwo(UInt v) {
    UInt p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

// Writes the collected call stack to the error log and lets nothing escape, because it is called
// from the destructor and from catch blocks. The stack is cleared even when there is no log or
// writing failed, so the next error does not start with this one's text.
void logError() {
    try {
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", callStack().c_str());
    } catch (...) {
    }
    callStack().clear();
}

} // namespace

// ---- construction and destruction ------------------------------------------------------------

cGraphics::cGraphics(sContext& _context) {
    // The order matters. The display box and the depth format must be known before
    // prepareD3DParameters, which derives the scale and m_params from them. The device needs
    // m_params, and the buffers, states and border need the device. The sprite count passed to
    // resizeBuffers was read from the settings on the way.
    guard("cGraphics::cGraphics(sContext &_context)", [&] {
        registerGraphicsResourceKinds();
        m_window = _context.h_wnd;
        if (!m_window) throw "The renderer has no window.";
        const sColorValue white {1, 1, 1, 1};
        m_defaultMaterial = {white, white, white, white, 7.0f};

        m_desktop = Platform::windows().getDesktopMode();
        const Int width = std::max(m_desktop.width, 1), height = std::max(m_desktop.height, 1);
        // Fits the largest 4:3 box into the desktop and centres it. A 1920 × 1080 desktop gives a
        // box of 1440 × 1080 with offsets 240 and 0; a 1280 × 1024 one gives 1280 × 960 with
        // offsets 0 and 32. At least one of the two offsets is 0, which prepareFullscreenBorder
        // relies on.
        m_displayWidth = std::min(width, static_cast<Int>(static_cast<Float>(height) * (4.0f / 3.0f)));
        m_displayHeight = std::min(height, static_cast<Int>(static_cast<Float>(width) * 0.75f));
        m_offsetX = static_cast<Float>(width - m_displayWidth) * 0.5f;
        m_offsetY = static_cast<Float>(height - m_displayHeight) * 0.5f;

        m_foundDepthStencilFormat = m_depthStencilFormat = chooseDepthStencilFormat();
        prepareD3DParameters();
        m_device = Platform::gpu().createDevice(*m_window, m_params);
        if (!m_device) throw "Can't create the graphics device.";
        // Counting up before use makes the first device number 1. Each handle given out carries
        // this number, and a reset keeps it because the device stays the same object.
        m_deviceSerial = ++g_deviceSerials;
        m_caps = m_device->getCaps();
        resizeBuffers(m_reserveSpriteCount);
        m_device->setMaterial(m_defaultMaterial);
        setupDevice();
        createSysFont();
    });
}

cGraphics::~cGraphics() {
    // An exception leaving a destructor ends the process, so a failure to save the settings is
    // logged and the device is still taken down.
    try {
        guard("cGraphics::~cGraphics()", [&] { saveGraphicsParameters(); });
    } catch (...) {
        logError();
    }
    // Must come before the device goes, since the buffers are given back through it.
    releaseDeviceObjects();
    m_device.reset();
}

// Sets each handle to 0 after giving it back, so that a repeated call releases nothing twice. The
// skin buffer's capacity goes to 0 with it; otherwise skin would take the missing buffer for one
// that is large enough.
void cGraphics::releaseDeviceObjects() {
    releaseSysFont();
    m_batch.release();
    if (m_device && m_borderBuffer) m_device->releaseBuffer(m_borderBuffer);
    m_borderBuffer = 0;
    if (m_device && m_skinBuffer) m_device->releaseBuffer(m_skinBuffer);
    m_skinBuffer = 0;
    m_skinCapacity = 0;
}

// ---- settings, constants and lights ------------------------------------------------------------

void cGraphics::getGraphicsParameters() {
    guard("void cGraphics::getGraphicsParameters()", [&] {
        // The settings hold what the user may change and saveGraphicsParameters writes back; the
        // constants further down are only read. This runs again on every reset attempt, so a
        // changed size or mode takes effect there.
        if (cSettings* settings = cSettings::instance()) {
            settings->getPropertyT(GRAPHICS, "width", m_width);
            settings->getPropertyT(GRAPHICS, "height", m_height);
            settings->getPropertyT(GRAPHICS, "fullscreen", m_isFullScreen);
            settings->getPropertyT(GRAPHICS, "reserve_sprite_count", m_reserveSpriteCount);
        }
        // A screen without pixels cannot be shown: such sizes take the defaults.
        if (m_width < 1) m_width = 800;
        if (m_height < 1) m_height = 600;
        m_width = std::min(m_width, kMaxScreenSide);
        m_height = std::min(m_height, kMaxScreenSide);
        // The count sizes the sprite batch's buffers, so it is held between one quad and the
        // batch's own limit before anything uses it.
        m_reserveSpriteCount = std::clamp<UInt>(m_reserveSpriteCount, 1, cSpriteBatch::kMaxQuads);

        cConstants* constants = cConstants::instance();
        // Without constants the colours, display switches and light configurations stay as they
        // are. The sizes above have already been brought into range by then.
        if (!constants) return;
        // The packed colour is unpacked first, so that the present value is what the property read
        // starts from, and is packed again afterwards.
        DXColor color(m_sysFontColor);
        constants->getPropertyT(GRAPHICS, "sys_font_color", color);
        m_sysFontColor = color.pack();
        constants->getPropertyT(GRAPHICS, "show_triangles", m_showTriangles);
        constants->getPropertyT(GRAPHICS, "show_fps", m_showFps);
        constants->getPropertyT(GRAPHICS, "show_cursor_pos", m_showCursorPos);
        color = DXColor(m_backColor);
        constants->getPropertyT(GRAPHICS, "back_color", color);
        m_backColor = color.pack();

        Int configs = 0;
        constants->getPropertyT("lightConfig", "count", configs);
        m_lightConfigs.assign(static_cast<std::size_t>(std::clamp(configs, 0, kMaxLightConfigs)), sLightConfig());
        for (std::size_t i = 0; i < m_lightConfigs.size(); ++i) {
            // Configuration i has a section of its own, and its lights are told apart by a prefix
            // on the key: the diffuse colour of light 2 in configuration 1 is light_2_diffuse in
            // section lights1.
            const String section = "lights" + std::to_string(i);
            sLightConfig& config = m_lightConfigs[i];
            ULong count = 0;
            constants->getPropertyT(section, "count", count);
            // The list is built new with default lights, so nothing from an earlier reading
            // remains. A count of 12 is cut to 8.
            config.lights.assign(static_cast<std::size_t>(std::min(count, kMaxLights)), sLight());
            constants->getPropertyT(section, "ambient", config.ambient);
            for (std::size_t j = 0; j < config.lights.size(); ++j) {
                const String prefix = "light_" + std::to_string(j) + "_";
                sLight& light = config.lights[j];
                light = sLight();
                light.type = static_cast<eLightType>(0);
                ULong type = 0;
                constants->getPropertyT(section, prefix + "type", type);
                light.type = static_cast<eLightType>(type);
                DXColor diffuse, specular, ambient;
                constants->getPropertyT(section, prefix + "diffuse", diffuse);
                constants->getPropertyT(section, prefix + "specular", specular);
                constants->getPropertyT(section, prefix + "ambient", ambient);
                light.diffuse = toColorValue(diffuse);
                light.specular = toColorValue(specular);
                light.ambient = toColorValue(ambient);
                Vector3 position, direction;
                constants->getPropertyT(section, prefix + "position", position);
                constants->getPropertyT(section, prefix + "direction", direction);
                light.position = {position.x, position.y, position.z};
                // Into the renderer's axes (y grows downwards on the screen), about unit length.
                direction.y = -direction.y;
                direction.normalize();
                light.direction = {direction.x, direction.y, direction.z};
                constants->getPropertyT(section, prefix + "range", light.range);
                constants->getPropertyT(section, prefix + "falloff", light.falloff);
                constants->getPropertyT(section, prefix + "attenuation0", light.attenuation0);
                constants->getPropertyT(section, prefix + "attenuation1", light.attenuation1);
                constants->getPropertyT(section, prefix + "attenuation2", light.attenuation2);
                constants->getPropertyT(section, prefix + "theta", light.theta);
                constants->getPropertyT(section, prefix + "phi", light.phi);
            }
        }
    });
}

// Stores the values in use, after the limits of getGraphicsParameters were applied, so a size that
// was out of range is replaced in the settings by the one that took its place.
void cGraphics::saveGraphicsParameters() {
    cSettings* settings = cSettings::instance();
    if (!settings) return;
    settings->setPropertyT(GRAPHICS, "width", m_width);
    settings->setPropertyT(GRAPHICS, "height", m_height);
    settings->setPropertyT(GRAPHICS, "fullscreen", m_isFullScreen);
    settings->setPropertyT(GRAPHICS, "reserve_sprite_count", m_reserveSpriteCount);
}

// ---- display mode and device parameters --------------------------------------------------------

eDepthStencilFormat cGraphics::chooseDepthStencilFormat() {
    // Tries the format with 8 stencil bits first, then the one with a single bit. One bit is
    // enough for drawChunk, which writes and compares no stencil value other than 1. With neither
    // format the renderer cannot mask and refuses to start.
    iGpu& gpu = Platform::gpu();
    if (gpu.checkDepthStencilFormat(eDepthStencilFormat::D24S8)) return eDepthStencilFormat::D24S8;
    if (gpu.checkDepthStencilFormat(eDepthStencilFormat::D15S1)) return eDepthStencilFormat::D15S1;
    throw "Default video card dosn't support stensil buffer.";
}

void cGraphics::prepareD3DParameters() {
    guard("void cGraphics::prepareD3DParameters()", [&] {
        getGraphicsParameters();
        // Pixels per logical unit inside the display box: a box of 1440 × 1080 shown from 800 ×
        // 600 gives 1.8 both ways. getGraphicsParameters has just made both sides at least 1, so
        // neither division is by zero.
        m_scaleX = static_cast<Float>(m_displayWidth) / static_cast<Float>(m_width);
        m_scaleY = static_cast<Float>(m_displayHeight) / static_cast<Float>(m_height);
        m_params = sDeviceParams();
        // Presenting waits for the display, so frames are not drawn faster than they are shown.
        m_params.vsync = true;
        // In full screen the back buffer takes the desktop's size and the logical screen is scaled
        // into it. In a window the back buffer has exactly the logical size, so no scaling is
        // needed there.
        if (m_isFullScreen) {
            m_window->setFullscreen();
            m_params.backBufferWidth = std::max(m_desktop.width, 1);
            m_params.backBufferHeight = std::max(m_desktop.height, 1);
            m_params.fullscreen = true;
            m_depthStencilFormat = m_foundDepthStencilFormat;
        } else {
            m_depthStencilFormat = chooseDepthStencilFormat();
            m_window->setWindowed(m_width, m_height);
            m_params.backBufferWidth = m_width;
            m_params.backBufferHeight = m_height;
            m_params.fullscreen = false;
        }
        m_params.depthStencil = m_depthStencilFormat;
    });
}

// ---- device states ------------------------------------------------------------------------------

void cGraphics::setRenderState(eRenderState _state, UInt _value) {
    if (m_device->getRenderState(_state) != _value) m_device->setRenderState(_state, _value);
}

// The same check as setRenderState, for texture stage 0, the one stage this renderer sets.
void cGraphics::setStageState(eTextureStageState _state, UInt _value) {
    if (m_device->getTextureStageState(0, _state) != _value) m_device->setTextureStageState(0, _state, _value);
}

// Brings the device into the state sprites are drawn with. It runs after creation and again after
// each reset, because a Direct3D reset puts the states back to their defaults. The mode and scale
// from prepareD3DParameters must be current by then.
void cGraphics::setupDevice() {
    guard("void cGraphics::setupDevice()", [&] {
        setRenderState(eRenderState::AlphaBlendEnable, 1);
        setRenderState(eRenderState::AlphaTestEnable, 1);
        setRenderState(eRenderState::SrcBlend, BLEND_SRCALPHA);
        setRenderState(eRenderState::DestBlend, BLEND_INVSRCALPHA);
        setRenderState(eRenderState::AlphaFunc, CMP_GREATER);
        setRenderState(eRenderState::BlendOp, BLENDOP_ADD);
        // Together with the greater-than test this drops pixels of alpha 0 and keeps those from
        // alpha 1 up.
        setRenderState(eRenderState::AlphaRef, 0);
        setRenderState(eRenderState::Lighting, 0);
        setRenderState(eRenderState::CullMode, CULL_NONE);
        setRenderState(eRenderState::ZEnable, ZB_FALSE);
        setRenderState(eRenderState::ZWriteEnable, 0);

        for (const sStageSetting& setting : kSpriteStageStates) setStageState(setting.state, setting.value);

        // One unit is one back-buffer pixel, y grows downwards.
        const Float w = static_cast<Float>(m_isFullScreen ? m_params.backBufferWidth : m_width);
        const Float h = static_cast<Float>(m_isFullScreen ? m_params.backBufferHeight : m_height);
        // Bottom is h and top is 0, which makes y grow downwards. Depths from -8000 to 8000 map to
        // 0 to 1, so z = 0 lands on 0.5 and a larger z gives a larger depth, which fits the
        // greater-than depth test in switchTo3D.
        m_projection = orthoOffCenterLH(0, w, h, 0, -8000, 8000);
        m_screenTransform = Matrix();
        if (m_isFullScreen) {
            Matrix scale;
            scale.m[0][0] = m_scaleX;
            scale.m[1][1] = m_scaleY;
            Matrix translation;
            translation.m[3][0] = m_offsetX;
            translation.m[3][1] = m_offsetY;
            // With row vectors the left factor acts first: the point is scaled and then moved into
            // the box. With scale 1.8 and offset 240, a logical x of 400 goes to 720 and then to
            // 960. drawUnit applies this to units; sprites get the same numbers through their
            // placement.
            m_screenTransform = scale * translation;
            prepareFullscreenBorder();
        }
        m_view = Matrix();
        m_device->setMaterial(m_defaultMaterial);
        m_device->setTransform(eTransform::Projection, toDevice(m_projection));
        m_device->setTransform(eTransform::View, toDevice(m_view));
        m_device->setTransform(eTransform::World, toDevice(m_view));
        // Vertex shaders take a matrix as four constant registers, one dot product each, so the
        // columns must lie in the registers. That is why this one is transposed and the
        // fixed-function transforms above are not.
        m_viewProjection = transposed(m_view * m_projection);
    });
}

// Builds the two black bars beside the display box. The vertices do not change while the buffer
// lives, so an existing buffer is kept; reset sets the handle to 0, which makes setupDevice build
// it again.
void cGraphics::prepareFullscreenBorder() {
    guard("void cGraphics::prepareFullscreenBorder()", [&] {
        if (m_borderBuffer) return;
        constexpr UInt bytes = kBorderVertices * sizeof(sSpriteVertex);
        constexpr UInt usage = USAGE_DYNAMIC | USAGE_WRITEONLY;
        HRESULT r = m_device->createVertexBuffer(bytes, usage, kSpriteFvf, ePool::Default, m_borderBuffer);
        // If the default pool has no room, the managed pool is tried before the failure is
        // reported.
        if (failed(r)) r = m_device->createVertexBuffer(bytes, usage, kSpriteFvf, ePool::Managed, m_borderBuffer);
        if (failed(r)) {
            m_borderBuffer = 0;
            dxErrorReport(r, "CreateVertexBuffer(288, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, ...)");
        }
        void* data = nullptr;
        if (failed(r = m_device->lockBuffer(m_borderBuffer, 0, bytes, LOCK_DISCARD, data))) dxErrorReport(r, "m_border->Lock(...)");
        sSpriteVertex* v = static_cast<sSpriteVertex*>(data);
        // Zeroes depth and texture coordinates as well, so that put has to fill in just x and y.
        // The colour is then set to opaque black.
        std::memset(v, 0, bytes);
        for (UInt k = 0; k < kBorderVertices; ++k) v[k].color = 0xFF000000u;
        const Float dw = static_cast<Float>(m_desktop.width), dh = static_cast<Float>(m_desktop.height);
        const auto put = [&](UInt k, Float x, Float y) {
            v[k].x = x;
            v[k].y = y;
        };
        // With offset 32 and a box 960 high, the bars run from 0 to 32 and from 992 to 1024. A
        // desktop that is exactly 4:3 also comes here and gets bars of no height, which draw
        // nothing.
        if (m_offsetX <= 0) {
            // Bars above and below.
            const Float y2 = static_cast<Float>(m_displayHeight) + m_offsetY;
            put(0, 0, 0), put(1, dw, 0), put(2, dw, m_offsetY), put(3, 0, 0), put(4, dw, m_offsetY), put(5, 0, m_offsetY);
            put(6, 0, y2), put(7, dw, y2), put(8, dw, m_offsetY + y2), put(9, 0, y2), put(10, dw, m_offsetY + y2), put(11, 0, m_offsetY + y2);
        } else {
            // Bars left and right.
            const Float x2 = static_cast<Float>(m_displayWidth) + m_offsetX;
            put(0, 0, 0), put(1, m_offsetX, m_offsetY), put(2, m_offsetX, dh), put(3, 0, 0), put(4, m_offsetX, dh), put(5, 0, dh);
            put(6, x2, 0), put(7, m_offsetX + x2, m_offsetY), put(8, m_offsetX + x2, dh), put(9, x2, 0), put(10, m_offsetX + x2, dh),
                put(11, x2, dh);
        }
        m_device->unlockBuffer(m_borderBuffer);
    });
}

// ---- the frame ------------------------------------------------------------------------------------

void cGraphics::beginRender() {
    // Presents the frame that endRender finished last, not the one about to start, and then opens
    // the batch for the new one. Between this call and endRender, m_frameOpen is what lets the
    // render methods accept anything.
    guard("void cGraphics::beginRender()", [&] {
        if (!m_nothingToPresent) {
            if (m_device->present() == D3DERR_DEVICELOST) {
                if (m_device->testCooperativeLevel() == D3DERR_DEVICENOTRESET) {
                    reset();
                } else {
                    // Still lost: this frame is dropped and the next one presents again.
                    sleepMilliseconds(10);
                    // Leaves the frame closed, so render calls and endRender do nothing.
                    // m_nothingToPresent stays false, which is what makes the next call try to
                    // present again.
                    return;
                }
            }
            m_nothingToPresent = true;
        }
        // A reset somebody asked for waits until here, where no frame is open and the batch holds
        // nothing that the reset would throw away.
        if (m_needReset) reset();
        m_batch.begin();
        m_frameOpen = true;
    });
}

void cGraphics::endRender() {
    guard("void cGraphics::endRender()", [&] {
        // Covers a frame dropped by beginRender and a second call for the same frame.
        if (!m_frameOpen) return;
        // The batch must be closed before renderScene takes its buffers and its chunk list.
        m_batch.end();
        // Depth is cleared to 0 rather than 1 because units pass with a greater depth. The stencil
        // starts at 0, and mask marks then last until the end of the frame. Showing triangles uses
        // a black background so the lines stand out.
        m_device->clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, m_showTriangles ? 0xFF000000u : m_backColor, 0.0f, 0);
        m_device->beginScene();
        renderScene();
        // The last chunk may have left the stencil test on, and it would cut holes into the
        // borders and the overlay.
        setRenderState(eRenderState::StencilEnable, 0);
        // Drawn after the scene, so the bars cover whatever sticks out of the display box.
        if (m_isFullScreen) drawBorders();

        WString text;
        if (m_showFps) {
            const Float fps = cTimer::instance() ? cTimer::instance()->getFps() : 0.0f;
            text += u"FPS: " + wideNumber(fps) + u"\n";
        }
        if (m_showTriangles) text += u"Triangles: " + wideNumber(m_triangleCounter) + u"\n";
        if (m_showCursorPos) {
            if (const Vector2* cursor = m_overlayCursor) {
                text += u"X: " + wideNumber(cursor->x) + u"\nY: " + wideNumber(cursor->y) + u"\n";
            }
        }
        if (!text.empty()) textOut(text);
        // Reset after its value went into the text, so the next frame counts from zero. Chunks
        // drawn twice for a mask are counted twice.
        m_triangleCounter = 0;
        drawOverlay();
        m_queuedText.clear();

        m_device->endScene();
        m_frameOpen = false;
        m_nothingToPresent = false;
        m_batch.resetCounters();
    });
}

// Sets blending, layout, texture and vertex stream itself, because the last chunk may have left a
// shader, a texture or other blend factors. Four triangles are the two bars.
void cGraphics::drawBorders() {
    setRenderState(eRenderState::SrcBlend, BLEND_SRCALPHA);
    setRenderState(eRenderState::DestBlend, BLEND_INVSRCALPHA);
    m_device->setVertexFormat(kSpriteFvf);
    m_device->setTexture(0, 0);
    m_device->setStreamSource(m_borderBuffer, sizeof(sSpriteVertex));
    m_device->drawPrimitive(ePrimitive::TriangleList, 0, 4);
}

void cGraphics::drawOverlay() {
    // Keeps a copy of this frame's text, since endRender empties the queue right after drawing. It
    // is taken before the early return, so a frame without text leaves an empty copy.
    m_overlayText = m_queuedText;
    if (m_queuedText.empty() || !m_sysFont) return;
    m_sysFont->draw(*m_device, m_queuedText, m_sysFontColor, 0, 0);
}

void cGraphics::renderScene() {
    // The batch's buffers are bound once for the whole list. Anything drawn in between with other
    // buffers has to bind these again, as drawUnit does at its end.
    m_device->setIndices(m_batch.getIndices(), 0);
    m_device->setStreamSource(m_batch.getVertices(), sizeof(sSpriteVertex));
    for (const sChunk& chunk : m_batch.getChunks()) drawChunk(chunk);
}

void cGraphics::setStageFilters(Int _flags, Bool _sprites) {
    // Bit 32 wins over bit 128: flags 160 hold both and give linear filtering. With neither bit
    // the texture is point-sampled.
    const UInt filter = (_flags & 32) ? TEXF_LINEAR : (_flags & 128) ? TEXF_ANISOTROPIC : TEXF_POINT;
    setStageState(eTextureStageState::MagFilter, filter);
    setStageState(eTextureStageState::MinFilter, filter);
    // Sprites scaled into the display box are magnified point-sampled for bit 1, smoothly otherwise.
    if (_sprites && m_isFullScreen) setStageState(eTextureStageState::MagFilter, (_flags & 1) ? TEXF_POINT : TEXF_ANISOTROPIC);
}

// Draws one chunk, either a run of batched sprites or one unit. Bit 4 first draws it invisibly to
// mark the stencil, bit 8 limits the visible pass to marked pixels, and the visible pass follows
// in every case. A chunk with both bits is thus drawn twice and masked by its own shape and by
// earlier marks.
void cGraphics::drawChunk(const sChunk& _chunk) {
    const Int flags = _chunk.flags;
    const Bool sprites = _chunk.unit == nullptr;
    const auto setLayout = [&] {
        if (_chunk.shader) {
            m_device->setVertexShader(_chunk.shader);
            // The view-projection goes into registers 0 to 3 before the chunk's own constants, so
            // a constant aimed at one of these registers replaces that part.
            m_device->setVertexShaderConstant(0, m_viewProjection.data(), 4);
            if (_chunk.constants) {
                for (const sShaderConstant& c : *_chunk.constants) {
                    // A constant without data is passed over, and its registers keep what they
                    // held before.
                    if (c.data) m_device->setVertexShaderConstant(c.reg, c.data, c.count);
                }
            }
        } else {
            m_device->setVertexFormat(kSpriteFvf);
        }
    };
    const auto drawSprites = [&] {
        m_device->drawIndexedPrimitive(ePrimitive::TriangleList, _chunk.firstVertex, _chunk.vertices, _chunk.startIndex, _chunk.triangles);
        m_triangleCounter += _chunk.triangles;
    };

    // Wireframe draws without a texture. For a unit this is only the starting point, as drawUnit
    // binds the unit's own texture.
    m_device->setTexture(0, m_wireframe ? 0 : _chunk.texture);
    if (flags & (4 | 8)) {
        if (flags & 4) {
            // The mask pass: every pixel whose alpha passes the test (above 0x88) gets stencil 1 and
            // the colour stays. It sets the alpha test, the blending, the filter and the layout it
            // draws with itself, rather than drawing with what the previous chunk left.
            setRenderState(eRenderState::StencilEnable, 1);
            setRenderState(eRenderState::StencilFunc, CMP_ALWAYS);
            setRenderState(eRenderState::StencilRef, 1);
            setRenderState(eRenderState::StencilMask, 0xFFFFFFFFu);
            setRenderState(eRenderState::StencilWriteMask, 0xFFFFFFFFu);
            setRenderState(eRenderState::StencilZFail, STENCILOP_KEEP);
            setRenderState(eRenderState::StencilFail, STENCILOP_KEEP);
            setRenderState(eRenderState::StencilPass, STENCILOP_REPLACE);
            // 0x88 is 136, so alpha 137 and up marks the stencil. A pixel that fails the alpha
            // test does not reach the stencil and keeps the mark it had.
            setRenderState(eRenderState::AlphaRef, 0x88);
            // The result is 0 × source + 1 × target, which leaves the picture unchanged. This
            // works only while blending is on; without it the source colour would be written.
            setRenderState(eRenderState::SrcBlend, BLEND_ZERO);
            setRenderState(eRenderState::DestBlend, BLEND_ONE);
            setRenderState(eRenderState::AlphaBlendEnable, 1);
            setRenderState(eRenderState::AlphaTestEnable, 1);
            setRenderState(eRenderState::AlphaFunc, CMP_GREATER);
            setStageFilters(flags, sprites);
            if (sprites) {
                setLayout();
                drawSprites();
            } else {
                drawUnit(*_chunk.unit, true);
            }
            // Back to 0, or the visible pass would also lose the pixels of alpha 1 to 136.
            setRenderState(eRenderState::AlphaRef, 0);
            setRenderState(eRenderState::StencilEnable, 0);
        }
        if (flags & 8) {
            // The marks may come from this chunk's mask pass or from any chunk drawn earlier in
            // the frame. Keeping the stencil on a pass lets later chunks use the same marks.
            setRenderState(eRenderState::StencilEnable, 1);
            setRenderState(eRenderState::StencilRef, 1);
            setRenderState(eRenderState::StencilFunc, CMP_EQUAL);
            setRenderState(eRenderState::StencilPass, STENCILOP_KEEP);
        }
    } else {
        setRenderState(eRenderState::StencilEnable, 0);
        // Bit 256 keeps only alpha above 160, for hard edges; otherwise just alpha 0 is dropped.
        setRenderState(eRenderState::AlphaRef, (flags & 256) ? 0xA0 : 0);
    }
    // Here the result is target × (source colour + source alpha). A source of 0.5 with alpha 0.5
    // leaves the target as it is, less darkens it and more brightens it.
    if (flags & (64 | 1)) {
        setRenderState(eRenderState::SrcBlend, BLEND_DESTCOLOR);
        setRenderState(eRenderState::DestBlend, BLEND_SRCALPHA);
    } else {
        setRenderState(eRenderState::SrcBlend, BLEND_SRCALPHA);
        setRenderState(eRenderState::DestBlend, BLEND_INVSRCALPHA);
    }
    // Bit 2 draws the chunk opaque: blending and alpha test go off together, so transparent pixels
    // are written too.
    const UInt blend = (flags & 2) ? 0 : 1;
    setRenderState(eRenderState::AlphaBlendEnable, blend);
    setRenderState(eRenderState::AlphaTestEnable, blend);
    setStageFilters(flags, false);

    if (!sprites) {
        drawUnit(*_chunk.unit, false);
        return;
    }
    setLayout();
    // Repeated for sprites because setStageFilters then applies the full-screen magnifying filter
    // on top of the general choice.
    setStageFilters(flags, true);
    drawSprites();
}

void cGraphics::drawUnit(const sUnit& _unit, Bool _mask_pass) {
    // The mask pass marks the stencil where the unit is and leaves the depth to the pass that
    // draws it, which would otherwise fail its own depth test everywhere.
    switchTo3D(_unit.lightTable, _unit.lighting && !_mask_pass);
    // Has to follow switchTo3D, which turns depth writing on.
    if (_mask_pass) setRenderState(eRenderState::ZWriteEnable, 0);
    const TEXTURE texture = _unit.texture && !_mask_pass ? _unit.texture->getTexture() : TEXTURE();
    // A handle from a device that is gone counts as no texture, since its number could belong to
    // some other object by now.
    m_device->setTexture(0, isCurrent(texture) ? texture.handle : 0);
    iMesh* mesh = _unit.mesh;
    const VERTEX_BUFFER vertices = mesh ? mesh->getVertexBuffer() : VERTEX_BUFFER();
    const INDEX_BUFFER indices = mesh ? mesh->getIndexBuffer() : INDEX_BUFFER();
    // With missing or outdated buffers nothing is drawn, but the code still runs to the end,
    // because the states changed by switchTo3D have to be put back either way.
    const Bool drawable = isCurrent(vertices) && isCurrent(indices);
    if (drawable) {
        m_device->setIndices(indices.handle, 0);
        m_device->setStreamSource(vertices.handle, mesh->getStride());
        m_device->setVertexFormat(static_cast<UInt>(mesh->getVertexFormat()));
    }
    if (!_mask_pass) m_device->setMaterial(_unit.material);
    if (drawable) {
        // The unit's own transform acts first and the fit to the display box second; in a window
        // the second is the identity.
        const Matrix placement = _unit.transform * m_screenTransform;
        const std::vector<Matrix>* bind = mesh->getAnimationData();
        const UInt vertexCount = mesh->getVertexCount(), triangles = mesh->getTriangleCount();
        // An animation alone is not enough: a mesh without bind poses is drawn rigidly with one
        // world matrix.
        if (!_unit.animation || !bind) {
            m_device->setTransform(eTransform::World, toDevice(placement));
            m_device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, vertexCount, 0, triangles);
        } else {
            // Set directly: the device's vertex blending, here done on the CPU.
            m_device->setRenderState(eRenderState::IndexedVertexBlendEnable, 1);
            m_device->setRenderState(eRenderState::VertexBlend, VBF_3WEIGHTS);
            m_device->setRenderState(eRenderState::DitherEnable, 1);
            cAnimation& animation = *_unit.animation;
            if (!_mask_pass) animation.setTime(_unit.time, bind);
            // A reference into the animation, overwritten by its next setTime. Units may share an
            // animation, so the matrices have to be built here, before another unit is drawn.
            const std::vector<Matrix>& pose = animation.getPose();
            const Float w = _unit.blendWeight;
            m_skinMatrices.resize(pose.size());
            for (std::size_t k = 0; k < pose.size(); ++k) {
                Matrix b = pose[k];
                // With w = 0.25 the bone is a quarter of the previous pose and three quarters of
                // the present one. A bone the previous pose does not hold is taken unblended.
                if (!_mask_pass && w > 0 && k < _unit.previousPose.size()) {
                    // B = previous × w + B × (1 - w), element by element.
                    Matrix previous = _unit.previousPose[k];
                    previous *= w;
                    b *= 1 - w;
                    b += previous;
                }
                // The bone matrix works in model space, so it comes first and the placement on the
                // screen second.
                m_skinMatrices[k] = sSkinMatrix(b * placement);
                // The device takes only as many matrices as it reports. The full list still goes
                // to skin, so bones beyond that limit move their vertices as well.
                if (k < m_caps.maxWorldMatrices)
                    m_device->setWorldMatrix(static_cast<UInt>(k), toDevice(m_skinMatrices[k].world));
            }
            // A bone without a pose stays as the mesh has it, placed with the unit.
            if (skin(*mesh, m_skinMatrices, sSkinMatrix(placement))) {
                m_device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, vertexCount, 0, triangles);
            }
            // Switched off again at once, as the sprites that follow carry no weights or bone
            // indices.
            m_device->setRenderState(eRenderState::DitherEnable, 0);
            m_device->setRenderState(eRenderState::VertexBlend, VBF_DISABLE);
            m_device->setRenderState(eRenderState::IndexedVertexBlendEnable, 0);
        }
        m_triangleCounter += triangles;
    }
    // renderScene bound these once before its loop, and the next sprite chunk draws from them
    // without binding anything itself.
    m_device->setIndices(m_batch.getIndices(), 0);
    m_device->setStreamSource(m_batch.getVertices(), sizeof(sSpriteVertex));
    switchTo2D();
}

// Writes the posed vertices into a buffer shared by all units and binds it in place of the mesh's
// own stream; the mesh's indices stay bound. The buffer grows to the largest mesh seen and is
// filled anew for each draw. False means there is nothing to draw, and the caller skips the draw
// call.
Bool cGraphics::skin(iMesh& _mesh, const std::vector<sSkinMatrix>& _matrices, const sSkinMatrix& _fallback) {
    const std::vector<char>& source = _mesh.getVertexData();
    const UInt bytes = static_cast<UInt>(source.size());
    // skinVertices is given records of 48 bytes, so a mesh with another stride is refused rather
    // than read with the wrong layout.
    if (_mesh.getStride() != 48 || bytes == 0) return false;
    if (bytes > m_skinCapacity) {
        if (m_skinBuffer) m_device->releaseBuffer(m_skinBuffer);
        // Handle and capacity are cleared before the new buffer is requested. If that fails, the
        // next call sees a capacity of 0 and tries again instead of using the released buffer.
        m_skinBuffer = 0;
        m_skinCapacity = 0;
        constexpr UInt usage = USAGE_DYNAMIC | USAGE_WRITEONLY;
        const UInt fvf = static_cast<UInt>(_mesh.getVertexFormat());
        HRESULT r = m_device->createVertexBuffer(bytes, usage, fvf, ePool::Default, m_skinBuffer);
        if (failed(r)) r = m_device->createVertexBuffer(bytes, usage, fvf, ePool::Managed, m_skinBuffer);
        if (failed(r)) {
            m_skinBuffer = 0;
            return false;
        }
        m_skinCapacity = bytes;
    }
    void* data = nullptr;
    // Discarding gives fresh memory when the device may still be reading the previous unit's
    // vertices, so several units can use the one buffer within a frame.
    if (failed(m_device->lockBuffer(m_skinBuffer, 0, bytes, LOCK_DISCARD, data))) return false;
    skinVertices(source.data(), static_cast<char*>(data), source.size() / 48, _matrices, _fallback);
    m_device->unlockBuffer(m_skinBuffer);
    m_device->setStreamSource(m_skinBuffer, 48);
    return true;
}

// Sets culling, depth and lights for a unit. The greater-than depth test belongs with the clear to
// 0 in endRender and with the projection from setupDevice; changing one of the three alone would
// hide units or reverse their order.
void cGraphics::switchTo3D(Int _light_table, Bool _lighting) {
    setRenderState(eRenderState::CullMode, CULL_CCW);
    setRenderState(eRenderState::ZEnable, ZB_TRUE);
    setRenderState(eRenderState::ZWriteEnable, 1);
    setRenderState(eRenderState::ZFunc, CMP_GREATER);
    if (!_lighting) {
        setRenderState(eRenderState::Lighting, 0);
        return;
    }
    // A light table outside the configurations is one without lights and without ambient light.
    const sLightConfig* config =
        _light_table >= 0 && static_cast<std::size_t>(_light_table) < m_lightConfigs.size() ? &m_lightConfigs[_light_table] : nullptr;
    setRenderState(eRenderState::Ambient, config ? config->ambient.pack() : 0);
    setRenderState(eRenderState::Lighting, 1);
    const std::size_t count = config ? config->lights.size() : 0;
    // Lights fill the device's slots from 0 without gaps, which is why every slot from count on
    // can be switched off below.
    for (std::size_t k = 0; k < count; ++k) {
        m_device->setLight(static_cast<UInt>(k), config->lights[k]);
        m_device->lightEnable(static_cast<UInt>(k), true);
    }
    // Lights a larger configuration left on are switched off.
    for (std::size_t k = count; k < std::max<std::size_t>(kMaxLights, m_caps.maxActiveLights); ++k) {
        // After a configuration of five lights, one of three switches off slots 3 and 4. Asking
        // first avoids calls for slots that are already dark.
        if (m_device->getLightEnable(static_cast<UInt>(k))) m_device->lightEnable(static_cast<UInt>(k), false);
    }
}

// Undoes what switchTo3D and drawUnit changed, so sprite chunks need not know whether a unit came
// before them. The world matrix goes back to the view matrix, which is the identity.
void cGraphics::switchTo2D() {
    setStageState(eTextureStageState::MagFilter, TEXF_POINT);
    m_device->setMaterial(m_defaultMaterial);
    m_device->setTransform(eTransform::World, toDevice(m_view));
    setRenderState(eRenderState::Lighting, 0);
    setRenderState(eRenderState::CullMode, CULL_NONE);
    setRenderState(eRenderState::ZEnable, ZB_FALSE);
    setRenderState(eRenderState::ZWriteEnable, 0);
    m_device->setVertexFormat(kSpriteFvf);
}

void cGraphics::textOut(const WString& _text) {
    // The text waits here until drawOverlay draws it at the end of the frame. Each call ends its
    // own line, so texts from different callers stand below one another.
    m_queuedText += _text;
    m_queuedText += u"\n";
}

void cGraphics::showTriangles(Bool _show) {
    guard("void cGraphics::showTriangles(Bool _show)", [&] {
        // The fill mode is set on the device, while m_wireframe tells drawChunk to leave the
        // textures out.
        setRenderState(eRenderState::FillMode, _show ? FILL_WIREFRAME : FILL_SOLID);
        m_wireframe = _show;
    });
}

void cGraphics::createSysFont() {
    if (!m_sysFont) m_sysFont = std::make_unique<cOverlayText>();
}

void cGraphics::releaseSysFont() {
    // Gives back what the font holds but keeps the object, so createSysFont finds it after a reset
    // and makes no second one.
    if (m_sysFont) m_sysFont->release();
}

// ---- the reset --------------------------------------------------------------------------------------

HRESULT cGraphics::tryReset() {
    HRESULT r = E_FAIL;
    for (Int attempt = 0; attempt < kResetAttempts; ++attempt) {
        if (attempt > 0) sleepMilliseconds(100);
        prepareD3DParameters();
        r = m_device->reset(m_params);
        if (succeeded(r)) break;
    }
    return r;
}

void cGraphics::reset() {
    guard("void cGraphics::reset()", [&] {
        // Buffers in the default pool would make the device refuse the reset, so they all go
        // first. setupDevice and resizeBuffers make them again afterwards; the skin buffer comes
        // back when skin next needs it.
        m_batch.release();
        if (m_borderBuffer) m_device->releaseBuffer(m_borderBuffer);
        m_borderBuffer = 0;
        if (m_skinBuffer) m_device->releaseBuffer(m_skinBuffer);
        m_skinBuffer = 0;
        m_skinCapacity = 0;
        releaseSysFont();
        HRESULT r = tryReset();
        if (failed(r) && m_isFullScreen) {
            // Full screen could not be had: a window, and the setting says so from now on.
            if (cSettings* settings = cSettings::instance()) settings->setPropertyT(GRAPHICS, "fullscreen", false);
            m_isFullScreen = false;
            r = tryReset();
        }
        if (failed(r)) dxErrorReport(r, "m_device->Reset(&m_d3dpp)");
        setupDevice();
        createSysFont();
        resizeBuffers(m_reserveSpriteCount);
        m_needReset = false;
    });
}

void cGraphics::resizeBuffers(UInt _count) {
    guard("void cGraphics::resizeBuffers(UInt _count)", [&] {
        // The clamped count is what gets stored, so a later reset and the saved settings ask for a
        // size the batch can have.
        const UInt count = std::clamp<UInt>(_count, 1, cSpriteBatch::kMaxQuads);
        m_batch.resize(*m_device, count);
        m_reserveSpriteCount = count;
    });
}

// ---- sprites and units --------------------------------------------------------------------------------

void cGraphics::render(const sUnit& _unit, Int _flags) {
    // Outside an open frame the unit is dropped without an error, which is also what happens in a
    // frame lost to the device.
    if (!m_frameOpen) return;
    if (isOffScreen(_unit)) return;
    m_batch.add(_unit, _flags);
}

Bool cGraphics::isOffScreen(const sSprite& _sprite) {
    const auto& c = _sprite.corners;
    const Float w = static_cast<Float>(m_width), h = static_cast<Float>(m_height);
    // All four corners must lie beyond the same edge. A quad whose corners are beyond different
    // edges may still cross the screen and is kept, as is one that just touches an edge, because
    // the comparisons are strict.
    const auto all = [&](auto _beside) { return _beside(c[0]) && _beside(c[1]) && _beside(c[2]) && _beside(c[3]); };
    return all([](const sSprite::sCorner& _c) { return _c.x < 0; }) || all([&](const sSprite::sCorner& _c) { return _c.x > w; }) ||
        all([](const sSprite::sCorner& _c) { return _c.y < 0; }) || all([&](const sSprite::sCorner& _c) { return _c.y > h; });
}

Bool cGraphics::isOffScreen(const sUnit& _unit) {
    // Units are placed on the logical screen, y down, and seen straight on: one whose mesh lies
    // wholly beside the screen draws nothing. Bones may carry vertices past the mesh as the file
    // has it, so the reach is taken twice over; a mesh of unknown reach is always drawn.
    iMesh* mesh = _unit.mesh;
    const Float radius = mesh ? mesh->getBoundingRadius() : 0;
    // Written as a negation so that a radius that is not a number also counts as unknown, like 0.
    if (!(radius > 0)) return false;
    const auto& m = _unit.transform.m;
    Float scale = 0;
    // The first three rows are the unit's axes; the longest of them is the largest stretch along
    // an axis.
    for (int r = 0; r < 3; ++r) scale = std::max(scale, std::sqrt(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2]));
    // A radius of 10 at scale 2 reaches 41. A unit at x = -42 is then skipped, while one at -41 is
    // still drawn. The extra 1 leaves a margin.
    const Float reach = 2 * radius * scale + 1;
    if (!std::isfinite(reach)) return false;
    const Float x = m[3][0], y = m[3][1];
    return x + reach < 0 || x - reach > static_cast<Float>(m_width) || y + reach < 0 || y - reach > static_cast<Float>(m_height);
}

void cGraphics::render(const sSprite& _sprite, cTexture* _texture, Int _flags) {
    if (!m_frameOpen) return;
    sSpriteState state;
    // A missing or outdated texture does not drop the sprite: it is batched with the state's
    // default texture values.
    if (_texture && isCurrent(_texture->getTexture())) {
        state.texture = _texture->getTexture().handle;
        state.uScale = _texture->getUScale();
        state.vScale = _texture->getVScale();
    }
    state.flags = _flags;
    // A shader from a device that is gone is ignored together with its constants, and the sprite
    // goes through the ordinary sprite layout.
    if (_sprite.shader && isCurrent(_sprite.shader->getHandle())) {
        state.shader = _sprite.shader->getHandle().handle;
        state.constants = _sprite.constants;
    }
    // A quad wholly beside the logical screen draws nothing, unless a shader may move its corners.
    if (!state.shader && isOffScreen(_sprite)) return;
    sPlacement placement;
    placement.fullScreen = m_isFullScreen;
    placement.scaleX = m_scaleX;
    placement.scaleY = m_scaleY;
    placement.offsetX = m_offsetX;
    placement.offsetY = m_offsetY;
    m_batch.add(_sprite, state, placement);
}

void cGraphics::render(const sSprite& _sprite, const String& _texture, Bool _flags) {
    guard("void cGraphics::render(const sSprite &_sprite, const String &_texture, Bool _flags)", [&] {
        // True becomes bit 1, which selects the blending with the target's colour in drawChunk
        // and, in full screen, point-sampled magnifying.
        const Int flags = _flags ? 1 : 0;
        // Checked before the cache is asked, so that nothing is loaded for a sprite that would be
        // dropped.
        if (!m_frameOpen) return;
        if (_texture.empty()) {
            render(_sprite, static_cast<cTexture*>(nullptr), flags);
            return;
        }
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iResource* texture = cache->getTexture(_texture);
        render(_sprite, static_cast<cTexture*>(texture), flags);
        // The batch took the handle and the scales, not the texture object, so this reference can
        // be given back. The device's texture itself has to last until endRender draws the chunk.
        texture->release();
    });
}

// ---- the resource factory ---------------------------------------------------------------------------

void cGraphics::getResource(UInt _count, INDEX_BUFFER& _result, eResourceLoadType _load_type) {
    guard("void cGraphics::getResource(UInt _count, INDEX_BUFFER &_result, eResourceLoadType _load_type)", [&] {
        _result = INDEX_BUFFER();
        // Two bytes per 16-bit index, counted in 64 bits: 3,000,000,000 indices need 6,000,000,000
        // bytes, which a 32-bit size would wrap into a small buffer. Such a request leaves the
        // result empty.
        const std::uint64_t bytes = std::uint64_t(_count) * 2;
        if (bytes > std::numeric_limits<UInt>::max()) return;
        BufferHandle buffer = 0;
        HRESULT r = m_device->createIndexBuffer(static_cast<UInt>(bytes), USAGE_WRITEONLY, eIndexFormat::Index16, poolOf(_load_type), buffer);
        // Only a request for video memory falls back to the managed pool, and only when video
        // memory ran out. Other failures leave the result empty, so callers have to check it.
        if (r == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM) {
            r = m_device->createIndexBuffer(static_cast<UInt>(bytes), USAGE_WRITEONLY, eIndexFormat::Index16, ePool::Managed, buffer);
        }
        if (succeeded(r)) _result = {buffer, m_deviceSerial};
    });
}

void cGraphics::getResource(UInt _count, UInt _size, ULong _format, VERTEX_BUFFER& _result, eResourceLoadType _load_type) {
    guard("void cGraphics::getResource(UInt _count, UInt _size, ULong _format, VERTEX_BUFFER &_result, eResourceLoadType _load_type)",
          [&] {
              _result = VERTEX_BUFFER();
              // The product of two 32-bit numbers fits into 64 bits, so the comparison below sees
              // the true size.
              const std::uint64_t bytes = std::uint64_t(_count) * _size;
              if (bytes > std::numeric_limits<UInt>::max()) return;
              const UInt format = static_cast<UInt>(_format);
              BufferHandle buffer = 0;
              HRESULT r = m_device->createVertexBuffer(static_cast<UInt>(bytes), USAGE_WRITEONLY, format, poolOf(_load_type), buffer);
              if (r == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM) {
                  r = m_device->createVertexBuffer(static_cast<UInt>(bytes), USAGE_WRITEONLY, format, ePool::Managed, buffer);
              }
              if (succeeded(r)) _result = {buffer, m_deviceSerial};
          });
}

void cGraphics::getResource(const void*, const ULong&, SHADER& _handle) {
    guard("void cGraphics::getResource(const void *_function, const ULong &_size, SHADER &_handle)", [&] {
        // The shader's code and length are not used: the device hands out an inert shader, which
        // serves as a handle with the usual device number. Unlike the buffers, a failure here is
        // reported.
        _handle = SHADER();
        ShaderHandle shader = 0;
        if (const HRESULT r = m_device->createInertShader(shader); failed(r)) dxErrorReport(r, "CreateVertexShader(...)");
        _handle = {shader, m_deviceSerial};
    });
}

void cGraphics::getResource(const void* _source, const ULong& _source_size, TEXTURE& _result, eResourceLoadType _load_type,
                            sImageInfo* _info, ULong _width, ULong _height) {
    guard("void cGraphics::getResource(const void *_source, const ULong &_source_size, TEXTURE &_result, eResourceLoadType "
          "_load_type, sImageInfo *_info, ULong _width, ULong _height)",
          [&] {
              _result = TEXTURE();
              TextureHandle texture = 0;
              // Without a source an empty texture of the given size is made, to be filled later
              // through updateTexture, as the text texture does.
              if (!_source) {
                  // Sizes beyond what a texture can have are refused by the device.
                  const UInt width = static_cast<UInt>(std::min<ULong>(_width, std::numeric_limits<UInt>::max()));
                  const UInt height = static_cast<UInt>(std::min<ULong>(_height, std::numeric_limits<UInt>::max()));
                  HRESULT r = m_device->createTexture(width, height, poolOf(_load_type), texture);
                  if (r == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM) r = m_device->createTexture(width, height, ePool::Managed, texture);
                  if (failed(r)) dxErrorReport(r, "CreateTexture(...)");
                  // A new texture is transparent black.
                  _result = {texture, m_deviceSerial};
                  return;
              }
              const unsigned char* bytes = static_cast<const unsigned char*>(_source);
              // Looks at the first four bytes of the JNG signature, after making sure there are
              // four. The answer decides the pool and the fallback below and which call an error
              // names.
              const Bool jng = _source_size >= 4 && bytes[0] == 0x8B && bytes[1] == 'J' && bytes[2] == 'N' && bytes[3] == 'G';
              const char* call = jng ? "CreateTexture(...)" : "D3DXCreateTextureFromFileInMemoryEx(...)";
              sImage image;
              try {
                  image = Platform::images().decode(_source, _source_size);
              } catch (const String& reason) {
                  dxErrorReport(E_FAIL, String(call) + "\n" + reason);
              }
              const UInt width = static_cast<UInt>(image.width), height = static_cast<UInt>(image.height);
              HRESULT r = S_OK;
              if (jng) {
                  r = m_device->createTexture(width, height, ePool::Managed, texture);
                  // A JNG picture the device will not take at its own size gets the next powers of
                  // two: 300 × 200 goes into 512 × 256. The picture then fills only part of the
                  // texture.
                  if (failed(r)) r = m_device->createTexture(nextPowerOfTwo(width), nextPowerOfTwo(height), ePool::Managed, texture);
              } else {
                  r = m_device->createTexture(width, height, poolOf(_load_type), texture);
                  if (r == D3DERR_OUTOFVIDEOMEMORY && _load_type == RLT_VIDEOMEM) r = m_device->createTexture(width, height, ePool::Managed, texture);
              }
              if (failed(r)) dxErrorReport(r, call);
              if (failed(r = m_device->updateTexture(texture, width, height, image.pixels.data(), width))) {
                  // The handle has not been passed to the caller yet, so nobody else could release
                  // it after the error.
                  m_device->releaseTexture(texture);
                  dxErrorReport(r, call);
              }
              // Reports the picture's size, which can be smaller than the texture's after the
              // fallback to powers of two; getTextureSize gives the other one.
              if (_info) *_info = {width, height};
              _result = {texture, m_deviceSerial};
          });
}

void cGraphics::releaseResource(const SHADER& _handle) {
    // A handle of an earlier device is ignored: its object went with that device, and the same
    // number may now name something else. The other release methods follow the same rule.
    if (isCurrent(_handle)) m_device->releaseShader(_handle.handle);
}

void cGraphics::releaseBuffer(const sDeviceObject& _buffer) {
    if (isCurrent(_buffer)) m_device->releaseBuffer(_buffer.handle);
}

void cGraphics::releaseTexture(const TEXTURE& _texture) {
    if (isCurrent(_texture)) m_device->releaseTexture(_texture.handle);
}

HRESULT cGraphics::lockBuffer(const sDeviceObject& _buffer, void*& _data) {
    if (!isCurrent(_buffer)) return D3DERR_INVALIDCALL;
    // Offset, size and flags of 0 lock the whole buffer for ordinary access. The caller has to
    // pair this with unlockBuffer.
    return m_device->lockBuffer(_buffer.handle, 0, 0, 0, _data);
}

HRESULT cGraphics::unlockBuffer(const sDeviceObject& _buffer) {
    if (!isCurrent(_buffer)) return D3DERR_INVALIDCALL;
    return m_device->unlockBuffer(_buffer.handle);
}

void cGraphics::getTextureSize(const TEXTURE& _texture, UInt& _width, UInt& _height) {
    _width = _height = 0;
    // Gives 0 × 0 for an outdated handle or a failed query, so callers must guard against it
    // before they divide.
    if (isCurrent(_texture) && failed(m_device->getTextureSize(_texture.handle, _width, _height))) _width = _height = 0;
}

HRESULT cGraphics::updateTexture(const TEXTURE& _texture, UInt _width, UInt _height, const UInt* _pixels, UInt _pitch) {
    if (!isCurrent(_texture)) return D3DERR_INVALIDCALL;
    // The pitch counts pixels, not bytes: a picture without padding passes its width.
    return m_device->updateTexture(_texture.handle, _width, _height, _pixels, _pitch);
}

// ---- masks, screenshots and coordinates -------------------------------------------------------------

void cGraphics::getMask(const String& _path, VECTOR_VECTOR_BOOL& _result) {
    guard("void cGraphics::getMask(const String &_path, VECTOR_VECTOR_BOOL &_result)", [&] {
        const std::vector<char> bytes = readResourceFile(_path);
        const sImage image = Platform::images().decode(bytes.data(), bytes.size());
        // The mask is indexed by column first, as result[x][y], while the pixels lie row by row.
        // Old contents are replaced.
        _result.assign(static_cast<std::size_t>(image.width), std::vector<Bool>(static_cast<std::size_t>(image.height), false));
        for (Int y = 0; y < image.height; ++y) {
            for (Int x = 0; x < image.width; ++x) {
                // alpha / 255 above 0.001: every alpha from 1 up.
                _result[x][y] = (image.pixels[std::size_t(y) * image.width + x] >> 24) != 0;
            }
        }
    });
}

void cGraphics::screenshot() {
    try {
        guard("void cGraphics::screenshot()", [&] {
            const sDateTime t = Platform::clock().localDateTime();
            char name[64];
            // Month, day and two-digit year, then hour, minute and second, with nothing between
            // year and hour. Two pictures taken within the same second get the same name, and the
            // later one replaces the earlier.
            std::snprintf(name, sizeof name, "%02d-%02d-%02d%02d-%02d-%02d.dds", t.month, t.day, t.year % 100, t.hour, t.minute, t.second);
            m_screenshotName = name;
            sImage image;
            if (const HRESULT r = m_device->readBackBuffer(image); failed(r)) dxErrorReport(r, "GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &m_backbuff_surface)");
            cFileManager* files = cFileManager::instance();
            if (!files) throw "No file manager.";
            const std::vector<unsigned char> dds = encodeDds(image);
            files->replaceFile(m_screenshotName, std::string(dds.begin(), dds.end()));
        });
    } catch (...) {
        // A picture that cannot be saved is no reason to end the game.
        logError();
    }
}

void cGraphics::getScreenPosition(Rect& _rect) {
    // Cursor positions come in client pixels, so the drawable area starts at the origin.
    if (!m_window) return;
    Int width = 0, height = 0;
    m_window->getClientSize(width, height);
    _rect = Rect(0, 0, static_cast<Float>(width), static_cast<Float>(height));
}

void cGraphics::screenToLogical(const Vector2& _in, Vector2& _out) {
    _out = _in;
    // Takes the offset away before dividing, the reverse of logicalToScreen. With offset 240 and
    // scale 1.8 a cursor at x = 960 gives 400. Positions on the bars are not clamped: x = 0 gives
    // about -133.
    if (m_isFullScreen) _out = Vector2((_in.x - m_offsetX) / m_scaleX, (_in.y - m_offsetY) / m_scaleY);
}

void cGraphics::logicalToScreen(const Vector2& _in, Vector2& _out) {
    Rect screen;
    getScreenPosition(screen);
    _out = Vector2(_in.x + screen.left, _in.y + screen.top);
    // Scales first and then adds the offset, the same order as m_screenTransform, so a logical
    // point lands where a unit placed there is drawn.
    if (m_isFullScreen) _out = Vector2(_out.x * m_scaleX + m_offsetX, _out.y * m_scaleY + m_offsetY);
}

} // namespace Engine
