// The game's GPU: GL devices on an OpenGL 3.3 core context of the SDL window.
#pragma once

#include "platform/iGpu.h"

namespace Platform::Sdl {

class cSdlGpu : public iGpu {
public:
    Bool checkDepthStencilFormat(eDepthStencilFormat format) override { return format == eDepthStencilFormat::D24S8; }
    // Throws a narrow message saying why when the window has no OpenGL 3.3 context to give.
    std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) override;
};

} // namespace Platform::Sdl
