// The offscreen EGL context and the GPU that makes devices on it.
#include "platform/gl/EglGpu.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstring>

namespace Platform::Gl {

namespace {

// Reads the EGL error and so also resets it: call it straight after the call that failed, before
// any other EGL call. The code is shown as four hex digits, so EGL_BAD_ALLOC reads as 0x3003.
String eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return String("Can't make an offscreen OpenGL 3.3 context (") + what + " failed, EGL error " + code + ").";
}

// Looks for a whole name in a space-separated list. A null list, which eglQueryString returns on
// failure, counts as having no extensions.
Bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        // A hit counts only with a space or an end of the list on both sides, so a name that is
        // merely the start of a longer one is passed over and the search goes on.
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// The display: Mesa's surfaceless platform where there is one, else the default display.
EGLDisplay openDisplay() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Owns the context and, where one is needed, a 1 x 1 pbuffer. The constructor leaves the context
// current, which cGlDevice relies on when it starts calling GL.
class cEglContext : public iGlContext {
public:
    cEglContext() {
        m_display = openDisplay();
        if (m_display == EGL_NO_DISPLAY) throw eglError("eglGetDisplay");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(m_display, &major, &minor)) throw eglError("eglInitialize");
        // The destructor does not run for an object whose constructor throws, so whatever was made
        // up to then is released here before the error goes on.
        try {
            if (!eglBindAPI(EGL_OPENGL_API)) throw eglError("eglBindAPI");
            const Bool surfaceless = hasExtension(eglQueryString(m_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
            const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
            EGLConfig config = nullptr;
            EGLint configs = 0;
            if (!eglChooseConfig(m_display, configAttributes, &config, 1, &configs) || configs == 0) throw eglError("eglChooseConfig");
            const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
            m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
            if (m_context == EGL_NO_CONTEXT) throw eglError("eglCreateContext");
            // With the extension, m_surface stays EGL_NO_SURFACE and the context is made current
            // without a surface. Otherwise eglMakeCurrent needs a real one.
            if (!surfaceless) {
                // Drawing goes into the device's framebuffer object; the pbuffer only makes the
                // context current.
                const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
                m_surface = eglCreatePbufferSurface(m_display, config, pbufferAttributes);
                if (m_surface == EGL_NO_SURFACE) throw eglError("eglCreatePbufferSurface");
            }
            if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) throw eglError("eglMakeCurrent");
        } catch (...) {
            release();
            throw;
        }
    }
    ~cEglContext() override { release(); }

    void makeCurrent() override { eglMakeCurrent(m_display, m_surface, m_surface, m_context); }
    // There is no window to show the frame in. glFinish waits until GL has carried out all of the
    // frame's commands.
    void present(UInt, Int, Int) override { glFinish(); }
    void setSwapInterval(Bool) override {}

private:
    void release() {
        // The context is let go first, because EGL puts off destroying a context or surface while
        // it is still current.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        // The display stays initialised for the next context: terminating it unloads the driver,
        // which is slow to load again and leaves what it allocated unaccounted for.
        m_surface = EGL_NO_SURFACE;
        m_context = EGL_NO_CONTEXT;
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    EGLSurface m_surface = EGL_NO_SURFACE;
};

} // namespace

std::unique_ptr<cGlDevice> cEglGpu::createOffscreenDevice(const sDeviceParams& params, const sGlOptions& options) {
    // The context must exist and be current before the device's constructor runs, since that
    // queries the GL version at once. If the device then throws, its context is freed with it.
    auto context = std::make_unique<cEglContext>();
    return std::make_unique<cGlDevice>(std::move(context), params, options);
}

std::unique_ptr<iGpuDevice> cEglGpu::createDevice(iWindow&, const sDeviceParams& params) {
    return createOffscreenDevice(params, m_options);
}

} // namespace Platform::Gl
