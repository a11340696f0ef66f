// The headless backend's services and their reset.
#include "platform/codecs/ImageDecoder.h"
#include "platform/headless/Headless.h"

#include "platform/CodePage.h"

#include <filesystem>

namespace Platform {

namespace Headless {
namespace {

struct sState {
    cWindowSystem windows;
    cGpu gpu;
    cImageDecoder images;
    cTextRaster text;
    cInputDevices input;
    cAudioDevice audio;
    cClock clock;
    cPaths paths;
    cSingleInstance instance;

    // The temporary directory of this process, made by cPaths, goes when the process ends: the one
    // it made, never the parent of a per-user directory a test or benchmark put in its place.
    ~sState() {
        paths.restoreDefaults();
        const std::string home = cp1252ToUtf8(paths.m_userDataHome);
        const auto slash = home.rfind('/');
        if (slash == std::string::npos || slash == 0) return;
        std::error_code ec;
        std::filesystem::remove_all(home.substr(0, slash), ec);
    }
};

sState& state() {
    static sState s;
    return s;
}

sServices defaults() {
    sState& s = state();
    return sServices {&s.windows, &s.gpu, &s.images, &s.text, &s.input, &s.audio, &s.clock, &s.paths, &s.instance};
}

} // namespace

cWindowSystem& windows() { return state().windows; }
cGpu& gpu() { return state().gpu; }
cInputDevices& input() { return state().input; }
cAudioDevice& audio() { return state().audio; }
cClock& clock() { return state().clock; }
cPaths& paths() { return state().paths; }
cSingleInstance& instance() { return state().instance; }

void reset() {
    sState& s = state();
    cWindow* window = s.windows.m_window;
    s.windows = cWindowSystem();
    s.windows.m_window = window;   // a window still open stays known until it closes
    s.gpu.m_failCreate = false;
    s.gpu.m_depthFormats = {eDepthStencilFormat::D24S8, eDepthStencilFormat::D15S1};
    s.gpu.m_caps = recordingCaps();
    s.input = cInputDevices();
    s.audio.close();
    s.audio = cAudioDevice();
    s.clock = cClock();
    s.instance = cSingleInstance();
    s.paths.restoreDefaults();
    services() = defaults();
}

} // namespace Headless

sServices& services() {
    static sServices s = Headless::defaults();
    return s;
}

} // namespace Platform
