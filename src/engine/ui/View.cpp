// Views: the live-view set, activation through the process sets, and fades.
#include "engine/ui/View.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <set>

namespace Engine {

namespace {

std::set<cView*>& liveViews() {
    static std::set<cView*> views;
    return views;
}

LongLong g_nextSerial = 1;

} // namespace

cView::cView() : m_serial(g_nextSerial++) { liveViews().insert(this); }

cView::~cView() {
    UI::getTransparenty().erase(m_serial);
    // Through the registry, so that a view that dies while its set is walked is skipped by that walk.
    UI::removeProcess(this);
    UI::removeAbsoluteProcess(this);
    liveViews().erase(this);
    cScavenger::forget(this);
}

Bool cView::isValid(const cView* _view) {
    return guard("Bool cView::isValid(const cView *_view)", [&] { return liveViews().count(const_cast<cView*>(_view)) != 0; });
}

std::vector<cView*> cView::getLiveViews() {
    std::vector<cView*> views(liveViews().begin(), liveViews().end());
    std::sort(views.begin(), views.end(), [](const cView* a, const cView* b) { return a->getSerial() < b->getSerial(); });
    return views;
}

void cView::show() {
    guard("void cView::show()", [&] {
        if (!isValid(this)) return;
        m_visible = true;
        m_alpha = 1;
        showed();
    });
}

void cView::hide() {
    guard("void cView::hide()", [&] {
        if (!isValid(this)) return;
        m_visible = false;
        m_alpha = 0;
        hid();
    });
}

void cView::enable() {
    guard("void cView::enable()", [&] {
        if (!isValid(this) || m_enabled) return;
        m_enabled = true;
        if (m_visible) enabled();
    });
}

void cView::disable() {
    guard("void cView::disable()", [&] {
        if (!isValid(this) || !m_enabled) return;
        m_enabled = false;
        disabled();
    });
}

void cView::absoluteEnable() {
    guard("void cView::absoluteEnable()", [&] {
        if (!isValid(this) || m_absoluteEnabled) return;
        m_absoluteEnabled = true;
        absoluteEnabled();
    });
}

void cView::absoluteDisable() {
    guard("void cView::absoluteDisable()", [&] {
        if (!isValid(this) || !m_absoluteEnabled) return;
        m_absoluteEnabled = false;
        absoluteDisabled();
    });
}

void cView::showed() {
    if (m_enabled) enabled();
    m_fadeState = 0;
}

void cView::hid() {
    if (m_enabled) disabled();
    m_fadeState = 0;
}

void cView::enabled() { UI::addProcess(this); }
void cView::disabled() { UI::removeProcess(this); }
void cView::absoluteEnabled() { UI::addAbsoluteProcess(this); }
void cView::absoluteDisabled() { UI::removeAbsoluteProcess(this); }

void cView::showTransparently() {
    guard("void cView::showTransparently()", [&] {
        m_visible = true;
        showed();
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 1;
    });
}

void cView::hideTransparently() {
    guard("void cView::hideTransparently()", [&] {
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 2;
        // The enabled flag stays, so the view is active again when it is next shown.
        if (m_enabled) disabled();
    });
}

void cView::discardTransparently() {
    guard("void cView::discardTransparently()", [&] {
        UI::getTransparenty()[m_serial] = this;
        m_fadeState = 3;
        if (m_enabled) disable();
        if (m_absoluteEnabled) absoluteDisable();
    });
}

void cView::changeTransparency() {
    guard("void cView::changeTransparency()", [&] {
        cTimer* timer = cTimer::instance();
        const Float step = (timer ? timer->getFrameTime() : 0.0f) * m_fadeSpeed;
        switch (m_fadeState) {
        case 1:
            // Not clamped: the last step may end above 1.
            m_alpha += step;
            if (m_alpha >= 1) m_fadeState = 0;
            break;
        case 2:
            m_alpha -= step;
            if (m_alpha <= 0) {
                hide();
                m_fadeState = 0;
            }
            break;
        case 3:
            m_alpha -= step;
            if (m_alpha <= 0) {
                m_fadeState = 0;
                hide();
                discard(this, ENGINE_WHERE);
            }
            break;
        default:
            break;
        }
    });
}

} // namespace Engine
