// Headless window and event queue.
#include "platform/headless/Headless.h"

namespace Platform::Headless {

cWindow::cWindow(const sWindowDesc& desc)
    : m_title(desc.title), m_width(desc.width), m_height(desc.height), m_fullscreen(desc.fullscreen) {}

cWindow::~cWindow() {
    if (windows().m_window == this) windows().m_window = nullptr;
}

void cWindow::getClientSize(Int& width, Int& height) {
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
