// Headless window and event queue.
#include "platform/headless/Headless.h"

namespace Platform::Headless {

// Keeps a window's size, mode and cursors in plain members, with nothing shown on a screen. The
// window system points at the newest window without owning it, and a closing window clears that
// pointer only if it is still its own. pollEvent hands out queued events and mirrors minimize and
// restore into that window.
cWindow::cWindow(const sWindowDesc& desc)
    : m_title(desc.title), m_width(desc.width), m_height(desc.height), m_fullscreen(desc.fullscreen) {}

cWindow::~cWindow() {
    if (windows().m_window == this) windows().m_window = nullptr;
}

void cWindow::getClientSize(Int& width, Int& height) {
    // Fullscreen reports the desktop's size and leaves the windowed size stored.
    if (m_fullscreen) {
        width = windows().m_desktop.width;
        height = windows().m_desktop.height;
    } else {
        width = m_width;
        height = m_height;
    }
}

void cWindow::setWindowed(Int width, Int height) {
    m_fullscreen = false;
    m_width = width;
    m_height = height;
}

void cWindow::setFullscreen() { m_fullscreen = true; }

CursorHandle cWindow::createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) {
    if (!pixels || width <= 0 || height <= 0 || width > 256 || height > 256)
        throw String("Can't make a cursor of that size.");
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) throw String("The cursor's hot spot lies outside it.");
    if (m_refuseCursors) throw String("The window system refused the cursor.");
    // The entry is made only after every check has passed, so a refused cursor uses up no handle.
    sColorCursor& made = m_colorCursors[m_nextCursor];
    made = {width, height, hotX, hotY, std::vector<UInt>(pixels, pixels + std::size_t(width) * height)};
    return m_nextCursor++;
}

void cWindow::freeCursor(CursorHandle cursor) {
    // An unknown or already freed handle is ignored and not counted.
    if (m_colorCursors.erase(cursor) == 0) return;
    ++m_cursorsFreed;
    // Freeing the cursor in use falls back to handle 1.
    if (m_cursor == cursor) m_cursor = 1;
}

void cWindow::showAndRaise() {
    m_minimized = false;
    ++m_showCount;
}

std::unique_ptr<iWindow> cWindowSystem::createWindow(const sWindowDesc& desc) {
    auto window = std::make_unique<cWindow>(desc);
    m_window = window.get();
    ++m_windowsCreated;
    return window;
}

Bool cWindowSystem::pollEvent(sEvent& event) {
    if (!m_queue.take(event)) return false;
    if (m_window) {
        if (event.type == eEventType::Minimize) m_window->m_minimized = true;
        if (event.type == eEventType::Restore) m_window->m_minimized = false;
    }
    return true;
}

void cWindowSystem::messageBox(const String& title, const String& text, eMessageBoxIcon icon) {
    m_messageBoxes.push_back({title, text, icon});
}

} // namespace Platform::Headless
