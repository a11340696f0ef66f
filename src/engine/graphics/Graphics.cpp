// The renderer: display mode, frame brackets and coordinate conversion.
#include "engine/graphics/Graphics.h"

#include "engine/core/Guard.h"
#include "engine/core/Settings.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

cGraphics::cGraphics(sContext& _context) {
    guard("cGraphics::cGraphics(sContext &_context)", [&] {
        m_window = _context.h_wnd;
        const Platform::sDisplayMode desktop = Platform::windows().getDesktopMode();
        m_displayWidth = std::min(desktop.width, static_cast<Int>(static_cast<Float>(desktop.height) * (4.0f / 3.0f)));
        m_displayHeight = std::min(desktop.height, static_cast<Int>(static_cast<Float>(desktop.width) * 0.75f));
        m_offsetX = static_cast<Float>(desktop.width - m_displayWidth) * 0.5f;
        m_offsetY = static_cast<Float>(desktop.height - m_displayHeight) * 0.5f;
        prepareParameters();
    });
}

void cGraphics::prepareParameters() {
    guard("void cGraphics::prepareParameters()", [&] {
        if (cSettings* settings = cSettings::instance()) {
            settings->getPropertyT("graphics", "width", m_width);
            settings->getPropertyT("graphics", "height", m_height);
            settings->getPropertyT("graphics", "fullscreen", m_isFullScreen);
        }
        m_scaleX = static_cast<Float>(m_displayWidth) / static_cast<Float>(m_width);
        m_scaleY = static_cast<Float>(m_displayHeight) / static_cast<Float>(m_height);
        if (!m_window) return;
        if (m_isFullScreen) m_window->setFullscreen();
        else m_window->setWindowed(m_width, m_height);
    });
}

void cGraphics::reset() {
    guard("void cGraphics::reset()", [&] {
        prepareParameters();
        m_needReset = false;
    });
}

void cGraphics::beginRender() {
    guard("void cGraphics::beginRender()", [&] {
        if (m_needReset) reset();
        m_frameOpen = true;
    });
}

void cGraphics::endRender() {
    guard("void cGraphics::endRender()", [&] {
        if (!m_frameOpen) return;
        m_frameOpen = false;
    });
}

void cGraphics::screenshot() {
    guard("void cGraphics::screenshot()", [&] {
        const Platform::sDateTime t = Platform::clock().localDateTime();
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%02d-%02d%02d-%02d-%02d.dds", t.month, t.day, t.year % 100, t.hour, t.minute,
                      t.second);
        m_screenshotName = name;
    });
}

void cGraphics::getScreenPosition(Rect& _rect) {
    // Cursor positions come in client pixels, so the drawable area starts at the origin.
    if (!m_window) return;
    Int width = 0, height = 0;
    m_window->getClientSize(width, height);
    _rect = Rect(0, 0, static_cast<Float>(width), static_cast<Float>(height));
}

void cGraphics::screenToLogical(const Vector2& _in, Vector2& _out) {
    _out = _in;
    if (m_isFullScreen) _out = Vector2((_in.x - m_offsetX) / m_scaleX, (_in.y - m_offsetY) / m_scaleY);
}

void cGraphics::logicalToScreen(const Vector2& _in, Vector2& _out) {
    Rect screen;
    getScreenPosition(screen);
    _out = Vector2(_in.x + screen.left, _in.y + screen.top);
    if (m_isFullScreen) _out = Vector2(_out.x * m_scaleX + m_offsetX, _out.y * m_scaleY + m_offsetY);
}

} // namespace Engine
