// The headless backend: a real implementation of every platform service without a display, sound
// card or wall clock, with the hooks tests use to script input and read back what happened.
#pragma once

#include "platform/EventQueue.h"
#include "platform/GpuShadow.h"
#include "platform/GpuTextures.h"
#include "platform/InputQueue.h"
#include "platform/Platform.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Platform::Headless {

// ---- window and events ------------------------------------------------------------------------

struct sMessageBox {
    String title;
    String text;
    eMessageBoxIcon icon = eMessageBoxIcon::None;
};

class cWindow : public iWindow {
public:
    explicit cWindow(const sWindowDesc& desc);
    ~cWindow() override;
    void setTitle(const WString& title) override { m_title = title; }
    void getClientSize(Int& width, Int& height) override;
    void setWindowed(Int width, Int height) override;
    void setFullscreen() override;
    Bool isFullscreen() override { return m_fullscreen; }
    Bool isMinimized() override { return m_minimized; }
    void showAndRaise() override;
    void getCursorPosition(Int& x, Int& y) override { x = m_cursorX; y = m_cursorY; }
    void showCursor(Bool show) override { m_cursorShown = show; }
    CursorHandle getSystemCursor(eSystemCursor which) override { return static_cast<CursorHandle>(which) + 1; }
    // Records the cursor and answers a new handle above the system ones; refuses what the real
    // backend refuses, and everything while m_refuseCursors is set.
    CursorHandle createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) override;
    void freeCursor(CursorHandle cursor) override;
    void setCursor(CursorHandle cursor) override { m_cursor = cursor; }
    CursorHandle getCursor() override { return m_cursor; }

    // Test access.
    WString m_title;
    Int m_width = 0, m_height = 0;
    Bool m_fullscreen = false;
    Bool m_minimized = false;
    Int m_showCount = 0;
    Int m_cursorX = 0, m_cursorY = 0;
    Bool m_cursorShown = true;
    CursorHandle m_cursor = 1;
    // The colour cursors made and not yet freed, by handle.
    struct sColorCursor {
        Int width = 0, height = 0, hotX = 0, hotY = 0;
        std::vector<UInt> pixels;
    };
    std::map<CursorHandle, sColorCursor> m_colorCursors;
    CursorHandle m_nextCursor = 16;
    Int m_cursorsFreed = 0;
    Bool m_refuseCursors = false;
};

class cWindowSystem : public iWindowSystem {
public:
    sDisplayMode getDesktopMode() override { return m_desktop; }
    std::unique_ptr<iWindow> createWindow(const sWindowDesc& desc) override;
    Bool pollEvent(sEvent& event) override;
    void postQuit() override { m_queue.postQuit(); }
    void messageBox(const String& title, const String& text, eMessageBoxIcon icon) override;

    // Test access.
    void push(const sEvent& event) { m_queue.push(event); }
    void push(eEventType type) { m_queue.push(type); }
    sDisplayMode m_desktop {1920, 1080, 60};
    cEventQueue m_queue;
    std::vector<sMessageBox> m_messageBoxes;
    cWindow* m_window = nullptr;   // the window now open, if any
    Int m_windowsCreated = 0;
};

// ---- GPU ---------------------------------------------------------------------------------------

enum class eGpuCall {
    RenderState, TextureStageState, Transform, WorldMatrix, Material, Light, LightEnable,
    CreateVertexBuffer, CreateIndexBuffer, LockBuffer, UnlockBuffer, ReleaseBuffer,
    CreateTexture, UpdateTexture, ReleaseTexture,
    CreateShader, ReleaseShader, ShaderConstant,
    SetTexture, StreamSource, Indices, VertexFormat, VertexShader, DrawIndexed, DrawPrimitive,
    Clear, BeginScene, EndScene, Present, Reset, ReadBackBuffer,
};

// One call as the device saw it. The operands by call:
//   RenderState: a state, b value.   TextureStageState: a stage, b state, c value.
//   Transform: a eTransform, values the matrix.   WorldMatrix: a index, values the matrix.
//   Light: a index.   LightEnable: a index, b 1 or 0.
//   CreateVertexBuffer: a handle, b bytes, c usage, d fvf, e pool.
//   CreateIndexBuffer: a handle, b bytes, c usage, d 32 or 16 (bits), e pool.
//   LockBuffer: a handle, b offset, c bytes, d flags.   UnlockBuffer, ReleaseBuffer: a handle.
//   CreateTexture: a handle, b width, c height, d pool.   UpdateTexture: a handle, b width, c height.
//   ShaderConstant: a register, b registers, values the floats.
//   SetTexture: a stage, b texture.   StreamSource: a buffer, b stride.   Indices: a buffer, b base.
//   VertexFormat: a fvf.   VertexShader: a shader.
//   DrawIndexed: a type, b min index, c vertices, d start index, e triangles.
//   DrawPrimitive: a type, b start vertex, c triangles.
//   Clear: a flags, b colour, c the depth's bits, d stencil.
//   Reset: a width, b height, c full screen.
// A call refused with an error is logged too; result holds what it answered.
struct sGpuRecord {
    sGpuRecord(eGpuCall kind, UInt a0 = 0, UInt b0 = 0, UInt c0 = 0, UInt d0 = 0, UInt e0 = 0)
        : call(kind), a(a0), b(b0), c(c0), d(d0), e(e0) {}
    eGpuCall call;
    UInt a = 0, b = 0, c = 0, d = 0, e = 0;
    std::vector<Float> values;
    HRESULT result = S_OK;
};

// The caps of recording devices unless a test says otherwise: the anisotropic extension is there.
inline sDeviceCaps recordingCaps() {
    sDeviceCaps caps;
    caps.anisotropic = true;
    caps.maxAnisotropy = 16;
    return caps;
}

// Records every call and keeps a shadow of all state and the contents of every buffer and texture;
// draws are checked as a real device checks them but draw nothing.
class cRecordingDevice : public iGpuDevice {
public:
    explicit cRecordingDevice(const sDeviceParams& params);
    ~cRecordingDevice() override;
    sDeviceCaps getCaps() override { return m_caps; }
    void setRenderState(eRenderState state, UInt value) override;
    UInt getRenderState(eRenderState state) override;
    void setTextureStageState(UInt stage, eTextureStageState state, UInt value) override;
    UInt getTextureStageState(UInt stage, eTextureStageState state) override;
    void setTransform(eTransform which, const sMatrix& m) override;
    sMatrix getTransform(eTransform which) override;
    HRESULT setWorldMatrix(UInt index, const sMatrix& m) override;
    sMatrix getWorldMatrix(UInt index) override;
    void setMaterial(const sMaterial& material) override;
    sMaterial getMaterial() override { return m_state.material; }
    void setLight(UInt index, const sLight& light) override;
    HRESULT getLight(UInt index, sLight& light) override;
    void lightEnable(UInt index, Bool enable) override;
    Bool getLightEnable(UInt index) override { return m_state.enabledLights.count(index) != 0; }
    HRESULT createVertexBuffer(UInt bytes, UInt usage, UInt fvf, ePool pool, BufferHandle& buffer) override;
    HRESULT createIndexBuffer(UInt bytes, UInt usage, eIndexFormat format, ePool pool, BufferHandle& buffer) override;
    HRESULT lockBuffer(BufferHandle buffer, UInt offset, UInt bytes, UInt flags, void*& data) override;
    HRESULT unlockBuffer(BufferHandle buffer) override;
    void releaseBuffer(BufferHandle buffer) override;
    HRESULT createTexture(UInt width, UInt height, ePool pool, TextureHandle& texture) override;
    HRESULT getTextureSize(TextureHandle texture, UInt& width, UInt& height) override;
    HRESULT updateTexture(TextureHandle texture, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) override;
    void releaseTexture(TextureHandle texture) override;
    HRESULT createInertShader(ShaderHandle& shader) override;
    void releaseShader(ShaderHandle shader) override;
    HRESULT setVertexShaderConstant(UInt reg, const Float* data, UInt registers) override;
    void setTexture(UInt stage, TextureHandle texture) override;
    TextureHandle getTexture(UInt stage) override { return stage < kTextureStages ? m_state.texture : 0; }
    void setStreamSource(BufferHandle vertices, UInt stride) override;
    void setIndices(BufferHandle indices, UInt baseVertex) override;
    void setVertexFormat(UInt fvf) override;
    void setVertexShader(ShaderHandle shader) override;
    HRESULT drawIndexedPrimitive(ePrimitive type, UInt minIndex, UInt numVertices, UInt startIndex, UInt primitiveCount) override;
    HRESULT drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) override;
    HRESULT clear(UInt flags, UInt color, Float z, UInt stencil) override;
    HRESULT beginScene() override;
    HRESULT endScene() override;
    HRESULT present() override;
    HRESULT testCooperativeLevel() override { return m_cooperativeLevel; }
    HRESULT reset(const sDeviceParams& params) override;
    HRESULT readBackBuffer(sImage& image) override;

    // Test access.
    struct sBuffer {
        std::unique_ptr<unsigned char[]> bytes;   // exactly the buffer's size, so a write past it is caught
        UInt size = 0;
        Bool index = false;
        eIndexFormat format = eIndexFormat::Index16;
        ePool pool = ePool::Default;
        Bool locked = false;
    };
    struct sTexture {
        UInt width = 0, height = 0;
        ePool pool = ePool::Default;
        std::vector<UInt> pixels;
    };
    // The calls of one kind in the log, in order.
    std::vector<sGpuRecord> calls(eGpuCall call) const;
    Int count(eGpuCall call) const;

    std::vector<sGpuRecord> m_log;
    // Off, the calls are checked and applied as ever and nothing is recorded: a benchmark of the
    // frame measures the game, not the record keeping.
    Bool m_recording = true;
    sDeviceParams m_params;
    sDeviceCaps m_caps = recordingCaps();
    // What testCooperativeLevel answers; while it is not S_OK, present answers D3DERR_DEVICELOST.
    // A successful reset makes it S_OK again.
    HRESULT m_cooperativeLevel = S_OK;
    // Results the next calls of a kind answer, in order, before they go back to normal; a call
    // answering a failure does nothing else. Used for creations, locks, draws, present and reset.
    std::map<eGpuCall, std::deque<HRESULT>> m_results;
    sGpuShadow m_state;
    std::map<BufferHandle, sBuffer> m_buffers;
    tGpuTextures<sTexture> m_textures;
    std::set<ShaderHandle> m_shaders;
    UInt m_clearColor = 0;
    Int m_presents = 0;

private:
    HRESULT scripted(eGpuCall call);
    HRESULT log(sGpuRecord record, HRESULT result);
    HRESULT createBuffer(sGpuRecord record, UInt bytes, Bool index, eIndexFormat format, ePool pool, BufferHandle& buffer);
    HRESULT checkStream(UInt& vertices);

    UInt m_nextHandle = 1;
};

class cGpu : public iGpu {
public:
    Bool checkDepthStencilFormat(eDepthStencilFormat format) override { return m_depthFormats.count(format) != 0; }
    std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) override;
    cRecordingDevice* m_device = nullptr;   // the device made last, while it lives
    Bool m_failCreate = false;              // makes createDevice throw
    std::set<eDepthStencilFormat> m_depthFormats {eDepthStencilFormat::D24S8, eDepthStencilFormat::D15S1};
    sDeviceCaps m_caps = recordingCaps();   // the caps of the devices it makes
};

// ---- text, input, audio, clock, paths, single instance ----------------------------------------

// Every glyph is a solid box half as wide as the font is high, so layouts are exact to test.
class cTextRaster : public iTextRaster {
public:
    void measure(const sFontDesc& font, const WString& text, Int& width, Int& height) override;
    sTextBitmap render(const sFontDesc& font, const WString& text) override;
};

class cInputDevices : public iInputDevices {
public:
    Bool hasJoystick() override { return m_joystickPresent; }
    Bool acquire(eDevice device) override;
    Bool unacquire(eDevice device) override;
    void setExclusive(eDevice device, Bool exclusive) override;
    HRESULT readEvents(eDevice device, sInputEvent* out, std::size_t max, std::size_t& count) override;
    HRESULT getKeyboardState(std::array<unsigned char, 256>& keys) override;
    HRESULT getMouseState(sMouseState& state) override;
    HRESULT getJoystickState(sJoystickState& state) override;

    // Test access: queue events the way a real device reports them, keeping the states in step.
    // A device that is not acquired buffers nothing; its state still follows.
    void pressKey(UInt scanCode);
    void releaseKey(UInt scanCode);
    void mouseButton(UInt button, Bool down);
    void mouseMove(Int dx, Int dy, Int dz = 0);
    void joystickButton(UInt button, Bool down);
    void joystickAxis(UInt axis, Int value);
    void joystickPov(UInt hat, Int value);

    Bool m_joystickPresent = false;
    Bool m_foreground = true;                  // acquiring fails while false, as for an inactive window
    std::array<HRESULT, 3> m_failure {};       // when not S_OK: what every read of that device answers
    std::array<Bool, 3> m_acquired {};
    std::array<Bool, 3> m_exclusive {};
    std::array<Int, 3> m_acquireCalls {};
    std::array<cInputQueue, 3> m_queues;
    std::array<unsigned char, 256> m_keys {};
    sMouseState m_mouse;
    sJoystickState m_joystick;

private:
    HRESULT readable(eDevice device) const;
    void queue(eDevice device, eInputKind kind, UInt index, Int value);
    UInt m_sequence = 0;
};

// Mixes into memory on request, so tests read exact samples.
class cAudioDevice : public iAudioDevice {
public:
    Bool open(UInt wantedRate, fMix mix, void* user) override;
    void close() override;
    Bool isOpen() override { return m_mix != nullptr; }
    UInt getRate() override { return m_mix ? m_rate : 0; }
    void lock() override {}
    void unlock() override {}

    // Test access: pulls frames from the mixer and appends them to m_output.
    void render(UInt frames);
    UInt m_rate = 48000;           // the rate the device runs at
    Bool m_failOpen = false;       // makes open fail, as with no sound card
    std::vector<Float> m_output;   // interleaved stereo

private:
    fMix m_mix = nullptr;
    void* m_user = nullptr;
};

// A clock that moves only when told to, or by sleeping.
class cClock : public iClock {
public:
    UInt milliseconds() override { return m_now; }
    void sleep(UInt ms) override { m_sleeps.push_back(ms); m_now += ms; }
    sDateTime localDateTime() override { return m_dateTime; }

    UInt m_now = 0;
    std::vector<UInt> m_sleeps;
    sDateTime m_dateTime {2009, 12, 24, 18, 3, 11};
};

class cPaths : public iPaths {
public:
    cPaths();
    String executablePath() override { return m_executable; }
    String userDataHome() override { return m_userDataHome; }
    String runtimeDirectory() override { return m_runtime; }

    // Puts the three paths back to what the constructor found.
    void restoreDefaults();

    String m_executable;
    String m_userDataHome;   // a private temporary directory of this process
    String m_runtime;

private:
    String m_defaultExecutable, m_defaultUserDataHome, m_defaultRuntime;
};

class cSingleInstance : public iSingleInstance {
public:
    Bool claim(const String& name) override;
    Bool takeShowRequest() override;
    void release() override { m_claimed.clear(); }

    std::set<String> m_claimed;        // names this process holds
    Int m_showRequests = 0;
};

// ---- access ------------------------------------------------------------------------------------

cWindowSystem& windows();
cGpu& gpu();
cInputDevices& input();
cAudioDevice& audio();
cClock& clock();
cPaths& paths();
cSingleInstance& instance();

// Puts every headless service back to its initial state and undoes replacements of services().
void reset();

} // namespace Platform::Headless
