// The headless backend: a real implementation of every platform service without a display, sound
// card or wall clock, with the hooks tests use to script input and read back what happened.
#pragma once

#include "platform/InputQueue.h"
#include "platform/Platform.h"

#include <deque>
#include <map>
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
};

class cWindowSystem : public iWindowSystem {
public:
    sDisplayMode getDesktopMode() override { return m_desktop; }
    std::unique_ptr<iWindow> createWindow(const sWindowDesc& desc) override;
    Bool pollEvent(sEvent& event) override;
    void postQuit() override { m_quitPosted = true; }
    void messageBox(const String& title, const String& text, eMessageBoxIcon icon) override;

    // Test access.
    void push(const sEvent& event) { m_events.push_back(event); }
    void push(eEventType type) { sEvent e; e.type = type; m_events.push_back(e); }
    sDisplayMode m_desktop {1920, 1080, 60};
    std::deque<sEvent> m_events;
    Bool m_quitPosted = false;
    std::vector<sMessageBox> m_messageBoxes;
    cWindow* m_window = nullptr;   // the window now open, if any
    Int m_windowsCreated = 0;
};

// ---- GPU ---------------------------------------------------------------------------------------

enum class eGpuCall {
    RenderState, TextureStageState, Transform, Material, Light, LightEnable, Viewport,
    CreateVertexBuffer, CreateIndexBuffer, WriteBuffer, ReleaseBuffer,
    CreateTexture, UpdateTexture, ReleaseTexture, CreateShader, ReleaseShader,
    SetTexture, StreamSource, Indices, VertexFormat, DrawIndexed, DrawPrimitive,
    Clear, BeginScene, EndScene, Present, Reset,
};

struct sGpuRecord {
    eGpuCall call;
    UInt a = 0, b = 0, c = 0, d = 0, e = 0;
};

// Records every call and keeps a shadow of all state; draws draw nothing.
class cRecordingDevice : public iGpuDevice {
public:
    explicit cRecordingDevice(const sDeviceParams& params);
    sDeviceCaps getCaps() override { return m_caps; }
    void setRenderState(eRenderState state, UInt value) override;
    UInt getRenderState(eRenderState state) override;
    void setTextureStageState(UInt stage, eTextureStageState state, UInt value) override;
    UInt getTextureStageState(UInt stage, eTextureStageState state) override;
    void setTransform(eTransform which, const sMatrix& m) override;
    sMatrix getTransform(eTransform which) override;
    void setMaterial(const sMaterial& material) override;
    void setLight(UInt index, const sLight& light) override;
    void lightEnable(UInt index, Bool enable) override;
    void setViewport(const sViewport& viewport) override;
    BufferHandle createVertexBuffer(UInt bytes) override;
    BufferHandle createIndexBuffer(UInt bytes, Bool indices32) override;
    HRESULT writeBuffer(BufferHandle buffer, UInt offset, const void* data, UInt bytes) override;
    void releaseBuffer(BufferHandle buffer) override;
    TextureHandle createTexture(UInt width, UInt height, eTextureFormat format) override;
    HRESULT updateTexture(TextureHandle texture, const UInt* pixels, UInt pitchPixels) override;
    void releaseTexture(TextureHandle texture) override;
    ShaderHandle createInertShader() override;
    void releaseShader(ShaderHandle shader) override;
    void setTexture(UInt stage, TextureHandle texture) override;
    void setStreamSource(BufferHandle vertices, UInt stride) override;
    void setIndices(BufferHandle indices) override;
    void setVertexFormat(UInt fvf) override;
    HRESULT drawIndexed(ePrimitive type, UInt baseVertex, UInt numVertices, UInt startIndex, UInt primitiveCount) override;
    HRESULT drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) override;
    HRESULT clear(UInt flags, UInt color, Float z, UInt stencil) override;
    HRESULT beginScene() override;
    HRESULT endScene() override;
    HRESULT present() override;
    HRESULT testCooperativeLevel() override { return m_cooperativeLevel; }
    HRESULT reset(const sDeviceParams& params) override;
    HRESULT readBackBuffer(std::vector<UInt>& pixels, Int& width, Int& height) override;

    // Test access.
    std::vector<sGpuRecord> m_log;
    sDeviceParams m_params;
    sDeviceCaps m_caps {true, 16, 4096};
    HRESULT m_cooperativeLevel = S_OK;   // what testCooperativeLevel answers
    HRESULT m_resetResult = S_OK;        // what reset answers
    std::map<BufferHandle, std::vector<unsigned char>> m_buffers;
    std::map<TextureHandle, std::vector<UInt>> m_textures;
    std::set<ShaderHandle> m_shaders;
    sMaterial m_material;
    std::map<UInt, sLight> m_lights;
    std::set<UInt> m_enabledLights;
    sViewport m_viewport;
    UInt m_clearColor = 0;

private:
    UInt m_nextHandle = 1;
    std::array<UInt, static_cast<std::size_t>(eRenderState::Count)> m_renderStates {};
    std::array<std::array<UInt, static_cast<std::size_t>(eTextureStageState::Count)>, 8> m_stageStates {};
    std::array<sMatrix, static_cast<std::size_t>(eTransform::Count)> m_transforms {};
};

class cGpu : public iGpu {
public:
    std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) override;
    cRecordingDevice* m_device = nullptr;   // the device made last, while it lives
    Bool m_failCreate = false;              // makes createDevice throw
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
