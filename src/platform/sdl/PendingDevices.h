// Stand-ins of the real backend for the GPU and text raster, until their OpenGL and FreeType
// versions exist: no device.
#pragma once

#include "platform/iGpu.h"
#include "platform/iTextRaster.h"

namespace Platform::Sdl {

class cPendingGpu : public iGpu {
public:
    std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) override;
};

class cPendingTextRaster : public iTextRaster {
public:
    void measure(const sFontDesc& font, const WString& text, Int& width, Int& height) override;
    sTextBitmap render(const sFontDesc& font, const WString& text) override;
};

} // namespace Platform::Sdl
