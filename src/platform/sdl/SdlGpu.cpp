// The SDL window's GL context: present blits the back buffer into the window and swaps.
#include "platform/sdl/SdlGpu.h"

#include "platform/CodePage.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace Platform::Sdl {

namespace {

class cSdlGlContext : public Gl::iGlContext {
public:
    explicit cSdlGlContext(SDL_Window* window) : m_window(window) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_context = SDL_GL_CreateContext(window);
        if (!m_context) throw String("Can't create the OpenGL 3.3 context: ") + utf8ToCp1252(SDL_GetError());
        if (SDL_GL_MakeCurrent(window, m_context) != 0) {
            const String reason = utf8ToCp1252(SDL_GetError());
            SDL_GL_DeleteContext(m_context);
            throw String("Can't use the OpenGL 3.3 context: ") + reason;
        }
    }
    ~cSdlGlContext() override { SDL_GL_DeleteContext(m_context); }

    void makeCurrent() override { SDL_GL_MakeCurrent(m_window, m_context); }

    // The back buffer fills the window's drawable area, upside down because its row 0 is the top.
    void present(UInt framebuffer, Int width, Int height) override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, h, w, 0, GL_COLOR_BUFFER_BIT, w == width && h == height ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
        if (m_pace) pace();
    }

    // Where the driver cannot wait for the display (no swap control, as on a virtual X server),
    // presenting waits out the display's refresh period itself, so frames are not drawn faster
    // than they can be shown.
    void setSwapInterval(Bool vsync) override {
        const Bool set = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
        m_pace = vsync && !set;
    }

private:
    void pace() {
        SDL_DisplayMode mode;
        const int refresh = SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 period = frequency / static_cast<Uint64>(refresh);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (m_lastPresent != 0 && now - m_lastPresent < period) {
            SDL_Delay(static_cast<Uint32>((period - (now - m_lastPresent)) * 1000 / frequency));
        }
        m_lastPresent = SDL_GetPerformanceCounter();
    }

    SDL_Window* m_window;
    SDL_GLContext m_context = nullptr;
    Bool m_pace = false;
    Uint64 m_lastPresent = 0;
};

} // namespace

std::unique_ptr<iGpuDevice> cSdlGpu::createDevice(iWindow& window, const sDeviceParams& params) {
    auto* sdlWindow = dynamic_cast<cSdlWindow*>(&window);
    if (!sdlWindow || !sdlWindow->sdlWindow()) throw String("Can't create the graphics device: the window is not an SDL window.");
    auto context = std::make_unique<cSdlGlContext>(sdlWindow->sdlWindow());
    return std::make_unique<Gl::cGlDevice>(std::move(context), params);
}

} // namespace Platform::Sdl
