// The real backend's services.
#include "platform/codecs/ImageDecoder.h"
#include "platform/Platform.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixPaths.h"
#include "platform/posix/PosixSingleInstance.h"
#include "platform/sdl/FreeTypeRaster.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGpu.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

namespace Platform {

namespace Sdl {
namespace {

// Members are built from top to bottom and destroyed in reverse, so windows must stay above input
// and paths above instance, which are constructed from them.
struct sState {
    cSdlWindowSystem windows;
    cSdlGpu gpu;
    cImageDecoder images;
    cFreeTypeRaster text;
    cSdlInputDevices input {windows};
    cSdlAudioDevice audio;
    cPosixClock clock;
    cPosixPaths paths;
    cPosixSingleInstance instance {paths};
};

sState& state() {
    // Built on the first call, whichever accessor makes it, and then shared by both.
    static sState s;
    return s;
}

} // namespace

cSdlWindowSystem& windowSystem() { return state().windows; }

} // namespace Sdl

sServices& services() {
    // The table holds pointers into the one sState and owns nothing; their order must match what
    // sServices expects.
    static sServices s = [] {
        Sdl::sState& st = Sdl::state();
        return sServices {&st.windows, &st.gpu, &st.images, &st.text, &st.input, &st.audio, &st.clock, &st.paths, &st.instance};
    }();
    return s;
}

} // namespace Platform
