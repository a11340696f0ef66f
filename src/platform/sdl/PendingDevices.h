// Stand-ins of the real backend for the GPU, text raster and audio output, until their SDL,
// OpenGL and FreeType versions exist: no device, no sound.
#pragma once

#include "platform/iAudioDevice.h"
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

class cPendingAudio : public iAudioDevice {
public:
    Bool open(UInt, fMix, void*) override { return false; }
    void close() override {}
    Bool isOpen() override { return false; }
    UInt getRate() override { return 0; }
    void lock() override {}
    void unlock() override {}
};

} // namespace Platform::Sdl
