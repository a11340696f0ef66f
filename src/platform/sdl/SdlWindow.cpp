// SDL2 window, cursor, message box and event translation.
#include "platform/sdl/SdlWindow.h"

#include "platform/CodePage.h"
#include "platform/VirtualKeys.h"
#include "platform/posix/TerminationSignals.h"

#include <SDL2/SDL.h>

namespace Platform::Sdl {

namespace {

// The virtual-key code of a key, by its position on the keyboard.
UInt virtualKey(SDL_Scancode sc) {
    // SDL numbers letters by their place on a US layout, so the key labelled A on a French
    // keyboard yields the code of Q. The characters typed come from SDL_TEXTINPUT instead.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return VK_A + (sc - SDL_SCANCODE_A);
    // SDL puts 0 after 9 while the virtual keys put it before 1, so 0 is handled apart.
    // SDL_SCANCODE_3 gives VK_0 + 1 + 2 = VK_0 + 3.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return VK_0 + 1 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return VK_0;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
    // The keypad has the same order, with its 0 in the switch below. Digits are given whatever the
    // state of Num Lock.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    // The left and right modifier keys share one code, so the receiver can't tell them apart.
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    // Zero means no virtual key, and translate then sends no KeyDown.
    default: return 0;
    }
}

// The characters SDL's text input never gives.
char16_t controlCharacter(SDL_Scancode sc) {
    // translate sends these as Char events right after the KeyDown. Both Enter keys give a
    // carriage return, not a line feed.
    switch (sc) {
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    default: return 0;
    }
}

} // namespace

// ---- window ----------------------------------------------------------------------------------

cSdlWindow::cSdlWindow(const sWindowDesc& desc) {
    // With high DPI allowed, the drawable area can have more pixels than the window's size in
    // screen units; getClientSize therefore asks for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string title = utf16ToUtf8(desc.title);
    // A width or height of zero or less falls back to 800 or 600, each on its own.
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                desc.width > 0 ? desc.width : 800, desc.height > 0 ? desc.height : 600, flags);
    if (!m_window) throw String("Can't create the window: ") + utf8ToCp1252(SDL_GetError());
    // Creates the arrow and records its handle as the current cursor.
    m_cursor = getSystemCursor(eSystemCursor::Arrow);
}

cSdlWindow::~cSdlWindow() {
    // The window system holds a raw pointer to this window from createWindow, so the window signs
    // off there before anything is released.
    windowSystem().forget(this);
    // System cursors are made on demand, so some slots may be empty.
    for (SDL_Cursor*& c : m_cursors) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    for (auto& [handle, c] : m_colorCursors) SDL_FreeCursor(c);
    m_colorCursors.clear();
    if (m_window) SDL_DestroyWindow(m_window);
}

void cSdlWindow::setTitle(const WString& title) { SDL_SetWindowTitle(m_window, utf16ToUtf8(title).c_str()); }

void cSdlWindow::getClientSize(Int& width, Int& height) { SDL_GL_GetDrawableSize(m_window, &width, &height); }

void cSdlWindow::setWindowed(Int width, Int height) {
    // Full screen is left first, so that the size and position apply to the ordinary window.
    // Centring comes last because it depends on the new size.
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowSize(m_window, width, height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void cSdlWindow::setFullscreen() {
    // The window first covers the desktop itself: without a window manager nobody acts on the
    // full-screen state, and the window would keep its windowed size.
    SDL_DisplayMode desktop;
    // A negative index means the display is unknown; the resize is then skipped and full screen is
    // still requested.
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        SDL_SetWindowSize(m_window, desktop.w, desktop.h);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    // The desktop variant keeps the display's current mode and never switches its resolution.
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The desktop full-screen flag includes this bit, so the test holds for both kinds of full screen.
Bool cSdlWindow::isFullscreen() { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

Bool cSdlWindow::isMinimized() { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0; }

void cSdlWindow::showAndRaise() {
    // A minimized window is restored first, since showing and raising alone need not bring it
    // back.
    if (isMinimized()) SDL_RestoreWindow(m_window);
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void cSdlWindow::getCursorPosition(Int& x, Int& y) {
    // Over the window, the position its own mouse events gave (a pointer moved by another program
    // makes no raw motion, which the global state may wait for); elsewhere the global position
    // minus the window's, so a cursor outside the window still has a position.
    if (SDL_GetMouseFocus() == m_window) {
        SDL_GetMouseState(&x, &y);
        return;
    }
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(m_window, &wx, &wy);
    // With the pointer at 50 and the window's left edge at 100 this gives -50: positions left of
    // or above the window are negative.
    x = gx - wx;
    y = gy - wy;
}

void cSdlWindow::showCursor(Bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

CursorHandle cSdlWindow::getSystemCursor(eSystemCursor which) {
    // Handles are the enum value plus one, which leaves 0 to mean no cursor. The SDL cursor is
    // made on first request and kept until the window is destroyed.
    const auto k = static_cast<std::size_t>(which);
    if (k >= 4) return 0;
    if (!m_cursors[k]) {
        // The order must follow eSystemCursor, because its value indexes both this table and
        // m_cursors.
        static const SDL_SystemCursor ids[4] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_WAIT};
        m_cursors[k] = SDL_CreateSystemCursor(ids[k]);
    }
    // The handle is returned even if SDL could not make the cursor; setCursor checks the slot
    // before using it.
    return static_cast<CursorHandle>(k + 1);
}

CursorHandle cSdlWindow::createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) {
    // The size limit also keeps the row length passed below, width * 4, at 1024 bytes or less.
    if (!pixels || width <= 0 || height <= 0 || width > 256 || height > 256)
        throw String("Can't make a cursor of that size.");
    // The hot spot counts from 0, so a cursor 32 pixels wide accepts 0 to 31.
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) throw String("The cursor's hot spot lies outside it.");
    // 0xAARRGGBB words are ARGB8888 in the machine's byte order; SDL copies the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<UInt*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw String("Can't make the cursor's picture: ") + utf8ToCp1252(SDL_GetError());
    SDL_Cursor* made = SDL_CreateColorCursor(surface, hotX, hotY);
    // The surface only borrows the caller's pixels and is not needed once the cursor exists. It is
    // freed before the result is checked, so a failure doesn't leak it.
    SDL_FreeSurface(surface);
    if (!made) throw String("Can't make the cursor: ") + utf8ToCp1252(SDL_GetError());
    m_colorCursors[m_nextCursor] = made;
    // The counter only goes up, so a freed handle is not given to a later cursor.
    return m_nextCursor++;
}

void cSdlWindow::freeCursor(CursorHandle cursor) {
    const auto it = m_colorCursors.find(cursor);
    // System cursors are not in this map, so passing one of their handles, or an unknown one, does
    // nothing.
    if (it == m_colorCursors.end()) return;
    // The arrow takes over before the cursor in use is freed, so m_cursor doesn't keep naming a
    // cursor that is gone. setCursor searches the map but adds and removes nothing, so the
    // iterator stays valid.
    if (m_cursor == cursor) setCursor(getSystemCursor(eSystemCursor::Arrow));
    SDL_FreeCursor(it->second);
    m_colorCursors.erase(it);
}

void cSdlWindow::setCursor(CursorHandle cursor) {
    // Colour cursors are looked up first; what remains must be a system handle from 1 to 4. Other
    // values leave the current cursor as it is.
    if (const auto it = m_colorCursors.find(cursor); it != m_colorCursors.end()) {
        SDL_SetCursor(it->second);
        m_cursor = cursor;
        return;
    }
    if (cursor == 0 || cursor > 4) return;
    // Called for its side effect: it fills the slot if this cursor has not been used yet.
    getSystemCursor(static_cast<eSystemCursor>(cursor - 1));
    if (m_cursors[cursor - 1]) SDL_SetCursor(m_cursors[cursor - 1]);
    m_cursor = cursor;
}

// ---- window system ---------------------------------------------------------------------------

cSdlWindowSystem::cSdlWindowSystem() { watchTerminationSignals(); }

cSdlWindowSystem::~cSdlWindowSystem() {
    // SDL is shut down only if ensureVideo completed. SDL_Quit ends all subsystems at once, so SDL
    // objects must be released before this runs.
    if (m_videoStarted) SDL_Quit();
}

void cSdlWindowSystem::ensureVideo() {
    // Callers may ask as often as they like. The flag is set only at the very end, so a failed
    // start is tried again at the next call.
    if (m_videoStarted) return;
    // Both hints must be set before SDL starts. This one keeps a full-screen window from
    // minimizing itself when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL then installs no handlers of its own for SIGINT and SIGTERM; termination requests reach
    // pollEvent through takeTerminationRequest.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw String("Can't start the video system: ") + utf8ToCp1252(SDL_GetError());
    }
    // When no display can be opened SDL falls back to a driver without one: the game would run
    // with a window nobody can see. Those drivers are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool displayless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so choosing "dummy" or
    // "offscreen" there passes this check.
    if (displayless && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // Undoes the successful init above, so SDL's subsystem counts balance before the exception
        // leaves.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const char* display = SDL_getenv("DISPLAY");
        throw String("Can't start the video system: no display could be opened (DISPLAY is \"") +
              utf8ToCp1252(display ? display : "") + "\").";
    }
    m_videoStarted = true;
}

sDisplayMode cSdlWindowSystem::getDesktopMode() {
    // Asked once and remembered, fallback included, so later calls return the same mode even if
    // the display changes. Only the first display is considered.
    if (!m_desktopKnown) {
        ensureVideo();
        SDL_DisplayMode mode {};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            m_desktop = {mode.w, mode.h, mode.refresh_rate};
        } else {
            m_desktop = {800, 600, 60};
        }
        m_desktopKnown = true;
    }
    return m_desktop;
}

std::unique_ptr<iWindow> cSdlWindowSystem::createWindow(const sWindowDesc& desc) {
    ensureVideo();
    // Called for its side effect: the desktop mode is recorded before a window exists that could
    // affect it.
    getDesktopMode();
    auto window = std::make_unique<cSdlWindow>(desc);
    // A plain pointer for translate; the caller owns the window.
    m_window = window.get();
    // SDL_TEXTINPUT events, the source of ordinary characters, come only while text input is on.
    SDL_StartTextInput();
    return window;
}

// Turns one SDL event into none, one or several queued events. Key releases and mouse events have
// no case here and are dropped; the hook has already seen them.
void cSdlWindowSystem::translate(const SDL_Event& e) {
    sEvent out;
    switch (e.type) {
    // Closing the last window makes SDL send both a window close and a quit, so Close can arrive
    // twice.
    case SDL_QUIT:
        out.type = eEventType::Close;
        m_queue.push(out);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = eEventType::Activate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = eEventType::Deactivate; break;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = eEventType::Minimize; break;
        case SDL_WINDOWEVENT_RESTORED: out.type = eEventType::Restore; break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The game never keeps a maximised window: it asks for full screen instead.
            if (m_window) SDL_RestoreWindow(m_window->sdlWindow());
            out.type = eEventType::Maximize;
            break;
        case SDL_WINDOWEVENT_CLOSE: out.type = eEventType::Close; break;
        // Returning here skips the push below, which would otherwise queue an event whose type was
        // never set.
        default: return;
        }
        m_queue.push(out);
        break;
    case SDL_KEYDOWN: {
        const SDL_Scancode sc = e.key.keysym.scancode;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (alt) {
            // Keys with Alt are system keys: only Alt+Enter means something to the game.
            if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && !e.key.repeat) {
                out.type = eEventType::AltEnter;
                m_queue.push(out);
            }
            // Everything else with Alt held makes neither a KeyDown nor a control character.
            break;
        }
        // Backspace gives a KeyDown and then a Char of 0x08. The letter keys give only the KeyDown
        // here, and their character follows in SDL_TEXTINPUT.
        if (const UInt vk = virtualKey(sc)) {
            out.type = eEventType::KeyDown;
            out.key = vk;
            out.repeat = e.key.repeat != 0;
            m_queue.push(out);
        }
        if (const char16_t ch = controlCharacter(sc)) {
            // A fresh event, so the key and repeat fields of the KeyDown don't carry over into the
            // Char.
            sEvent c;
            c.type = eEventType::Char;
            c.ch = ch;
            m_queue.push(c);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        // One SDL event may hold several characters. Each UTF-16 unit goes out separately, so a
        // character above U+FFFF arrives as two Char events, high surrogate first.
        for (char16_t unit : utf8ToUtf16(e.text.text)) {
            out.type = eEventType::Char;
            out.ch = unit;
            m_queue.push(out);
        }
        break;
    }
    default: break;
    }
}

Bool cSdlWindowSystem::pollEvent(sEvent& event) {
    // A termination signal asks to close as the window's close button does.
    if (takeTerminationRequest()) m_queue.push(eEventType::Close);
    // Before the video starts there are no SDL events to fetch, yet a termination request can
    // still be delivered.
    if (m_videoStarted) {
        SDL_Event e;
        // Events already queued go out first. SDL is then read only until one event translates
        // into something, which keeps the order and leaves the rest for later calls.
        while (m_queue.empty() && SDL_PollEvent(&e)) {
            // The hook runs before the translation and sees events that translate drops, such as
            // mouse motion; the input devices depend on that.
            if (m_hook) m_hook(m_hookUser, e);
            translate(e);
        }
    }
    return m_queue.take(event);
}

void cSdlWindowSystem::messageBox(const String& title, const String& text, eMessageBoxIcon icon) {
    // SDL's simple message box works before SDL is initialized, so an error from ensureVideo can
    // be shown this way. Icons other than the two below count as information.
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == eMessageBoxIcon::Exclamation) flags = SDL_MESSAGEBOX_WARNING;
    if (icon == eMessageBoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
    // SDL expects UTF-8. The converted strings are kept in variables because both the box and the
    // log line below use their pointers.
    const std::string t = cp1252ToUtf8(title);
    const std::string m = cp1252ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(flags, t.c_str(), m.c_str(), nullptr) != 0) {
        // No display to show it on: the text still reaches whoever started the game.
        SDL_Log("%s: %s", t.c_str(), m.c_str());
    }
}

} // namespace Platform::Sdl
