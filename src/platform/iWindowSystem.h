// The window and its events: one top-level window, windowed or desktop-sized full screen, its cursor,
// message boxes, and the pump that yields the events the engine reacts to.
#pragma once

#include "platform/Types.h"

#include <memory>

namespace Platform {

struct sDisplayMode {
    Int width = 0;
    Int height = 0;
    Int refreshRate = 0;
};

enum class eEventType {
    Activate,     // the window became the active one
    Deactivate,   // the window lost activation
    Minimize,     // the window was minimised
    Restore,      // the window was restored from minimised
    Maximize,     // the player asked to maximise the window (the game turns this into full screen)
    Close,        // the player asked to close the window
    AltEnter,     // Alt+Enter was pressed
    KeyDown,      // a key went down (also on auto-repeat); key is the virtual-key code
    Char,         // a typed character as one UTF-16 unit (a surrogate pair comes as two events)
    Quit,         // the quit request posted by postQuit; comes after every event queued before it
};

struct sEvent {
    eEventType type = eEventType::Quit;
    UInt key = 0;          // KeyDown: the virtual-key code
    Bool repeat = false;   // KeyDown: an auto-repeat
    char16_t ch = 0;       // Char
};

enum class eMessageBoxIcon { None, Information, Exclamation, Error };

enum class eSystemCursor { Arrow, Hand, Move, Wait };

using CursorHandle = UInt;   // 0 is "no cursor"

struct sWindowDesc {
    WString title;
    Int width = 800;          // client size in pixels
    Int height = 600;
    Bool fullscreen = false;  // desktop-sized full screen
};

class iWindow {
public:
    virtual ~iWindow() = default;
    virtual void setTitle(const WString& title) = 0;
    // Size of the drawable area in pixels.
    virtual void getClientSize(Int& width, Int& height) = 0;
    // A window of the given client size, with a caption and no sizing border.
    virtual void setWindowed(Int width, Int height) = 0;
    // Desktop-sized full screen.
    virtual void setFullscreen() = 0;
    virtual Bool isFullscreen() = 0;
    virtual Bool isMinimized() = 0;
    // Restores a minimised window, else brings it to the front.
    virtual void showAndRaise() = 0;
    // The cursor position in client pixels (may lie outside the client area).
    virtual void getCursorPosition(Int& x, Int& y) = 0;
    virtual void showCursor(Bool show) = 0;
    virtual CursorHandle getSystemCursor(eSystemCursor which) = 0;
    // A colour cursor from width × height pixels 0xAARRGGBB (rows top-down) with its hot spot,
    // which must lie inside the picture. Throws a narrow message when the sizes are not positive,
    // the hot spot is outside or the system refuses; nothing is made then. The window frees what
    // is left when it closes.
    virtual CursorHandle createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) = 0;
    // Frees a cursor that createCursor made; 0, a system cursor or an unknown handle is left
    // alone. A cursor freed while set gives way to the arrow.
    virtual void freeCursor(CursorHandle cursor) = 0;
    virtual void setCursor(CursorHandle cursor) = 0;
    virtual CursorHandle getCursor() = 0;
};

class iWindowSystem {
public:
    virtual ~iWindowSystem() = default;
    // The desktop's display mode, as found when the layer started.
    virtual sDisplayMode getDesktopMode() = 0;
    // Opens the one window of the process.
    virtual std::unique_ptr<iWindow> createWindow(const sWindowDesc& desc) = 0;
    // Takes the next event; false when none is waiting.
    virtual Bool pollEvent(sEvent& event) = 0;
    // Queues the quit request; pollEvent yields Quit once the events queued before it are taken.
    virtual void postQuit() = 0;
    // A modal message box with an OK button; narrow texts are Windows-1252.
    virtual void messageBox(const String& title, const String& text, eMessageBoxIcon icon) = 0;
};

} // namespace Platform
