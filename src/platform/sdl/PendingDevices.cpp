// The stand-in devices.
#include "platform/sdl/PendingDevices.h"

namespace Platform::Sdl {

std::unique_ptr<iGpuDevice> cPendingGpu::createDevice(iWindow&, const sDeviceParams&) {
    throw String("No graphics device is available.");
}

void cPendingTextRaster::measure(const sFontDesc&, const WString&, Int& width, Int& height) {
    width = 0;
    height = 0;
}

sTextBitmap cPendingTextRaster::render(const sFontDesc&, const WString&) { return sTextBitmap {}; }

} // namespace Platform::Sdl
