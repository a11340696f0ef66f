// The SDL2 window and its event pump.
#pragma once

#include "platform/EventQueue.h"
#include "platform/iWindowSystem.h"

#include <map>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace Platform::Sdl {

class cSdlWindow : public iWindow {
public:
    explicit cSdlWindow(const sWindowDesc& desc);
    ~cSdlWindow() override;
    void setTitle(const WString& title) override;
    void getClientSize(Int& width, Int& height) override;
    void setWindowed(Int width, Int height) override;
    void setFullscreen() override;
    Bool isFullscreen() override;
    Bool isMinimized() override;
    void showAndRaise() override;
    void getCursorPosition(Int& x, Int& y) override;
    void showCursor(Bool show) override;
    CursorHandle getSystemCursor(eSystemCursor which) override;
    CursorHandle createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) override;
    void freeCursor(CursorHandle cursor) override;
    void setCursor(CursorHandle cursor) override;
    CursorHandle getCursor() override { return m_cursor; }

    SDL_Window* sdlWindow() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    CursorHandle m_cursor = 0;
    SDL_Cursor* m_cursors[4] = {};
    // The colour cursors, by handles from kFirstColorCursor up.
    static constexpr CursorHandle kFirstColorCursor = 16;
    std::map<CursorHandle, SDL_Cursor*> m_colorCursors;
    CursorHandle m_nextCursor = kFirstColorCursor;
};

class cSdlWindowSystem : public iWindowSystem {
public:
    // Termination signals become close requests from here on.
    cSdlWindowSystem();
    ~cSdlWindowSystem() override;
    sDisplayMode getDesktopMode() override;
    std::unique_ptr<iWindow> createWindow(const sWindowDesc& desc) override;
    Bool pollEvent(sEvent& event) override;
    void postQuit() override { m_queue.postQuit(); }
    void messageBox(const String& title, const String& text, eMessageBoxIcon icon) override;

    // Every SDL event the pump takes is shown to the hook first (the input devices read theirs there).
    using fEventHook = void (*)(void* user, const ::SDL_Event& e);
    void setEventHook(fEventHook hook, void* user) { m_hook = hook; m_hookUser = user; }

    // The window now open, if any (the GPU backend draws into it).
    cSdlWindow* window() const { return m_window; }
    void forget(cSdlWindow* window) { if (m_window == window) m_window = nullptr; }

private:
    void ensureVideo();
    void translate(const ::SDL_Event& e);

    Bool m_videoStarted = false;
    sDisplayMode m_desktop;
    Bool m_desktopKnown = false;
    cEventQueue m_queue;
    cSdlWindow* m_window = nullptr;
    fEventHook m_hook = nullptr;
    void* m_hookUser = nullptr;
};

cSdlWindowSystem& windowSystem();

} // namespace Platform::Sdl
