// Offscreen GL devices on an EGL context without a window (Mesa's surfaceless platform, or a
// pbuffer): what the pixel tests draw with, no display needed.
#pragma once

#include "platform/gl/GlDevice.h"

namespace Platform::Gl {

class cEglGpu : public iGpu {
public:
    explicit cEglGpu(const sGlOptions& options = {}) : m_options(options) {}
    Bool checkDepthStencilFormat(eDepthStencilFormat format) override { return format == eDepthStencilFormat::D24S8; }
    // The window is not drawn into: the device renders offscreen and present only finishes the frame.
    std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) override;

    // The same without a window; throws a narrow message when no OpenGL 3.3 context can be made.
    static std::unique_ptr<cGlDevice> createOffscreenDevice(const sDeviceParams& params, const sGlOptions& options = {});

private:
    sGlOptions m_options;
};

} // namespace Platform::Gl
