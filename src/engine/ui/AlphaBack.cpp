// Alpha panels: fades of the child controls' alpha that continue from the level reached.
#include "engine/ui/AlphaBack.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"

namespace Engine {

namespace {

// a / b, and 0 for a time of 0: a fade of no length is already over.
Float fraction(Float _a, Float _b) { return _b > 0 ? _a / _b : 0; }

} // namespace

cAlphaBack::cAlphaBack(cView* _parent) : cBack(_parent) {}

// Children go while this object is still a cAlphaBack; in the base destructors its own members
// would already be gone.
cAlphaBack::~cAlphaBack() { deleteChildren(); }

void cAlphaBack::loadXML(iXML* _xml_doc) {
    guard("void cAlphaBack::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        fromString(m_showTime, (*_xml_doc)[u"ShowTime"]);
        fromString(m_hideTime, (*_xml_doc)[u"HideTime"]);
    });
}

void cAlphaBack::setLevel(Float _level) {
    for (const auto& [serial, child] : getChildren()) {
        // Children that are not controls are skipped, but the level is recorded below even when no
        // control took it.
        if (auto* control = child->asControl()) control->setAlpha(_level);
    }
    m_level = _level;
}

void cAlphaBack::alphaShow() {
    guard("void cAlphaBack::alphaShow()", [&] {
        if (m_phase == 1 || m_phase == 2) {
            // The time left is converted so that the level does not jump. With 0.5 of a 2 second
            // fade-out left the level is 0.25; a 1 second fade-in then gets 0.75 left, which is
            // again level 0.25.
            m_timeLeft = (1 - fraction(m_timeLeft, m_hideTime)) * m_showTime;
        } else if (m_phase == 3) {
            m_timeLeft = m_showTime;
            // Clears the controls before show, so that they do not appear at their old alpha until
            // the next process.
            setLevel(0);
        }
        m_phase = 0;
        show();
    });
}

void cAlphaBack::alphaHide() {
    guard("void cAlphaBack::alphaHide()", [&] {
        if (m_phase == 0) m_timeLeft = (1 - fraction(m_timeLeft, m_showTime)) * m_hideTime;
        else if (m_phase == 3) m_timeLeft = m_level * m_hideTime;
        m_phase = 1;
    });
}

void cAlphaBack::alphaDiscard() {
    guard("void cAlphaBack::alphaDiscard()", [&] {
        if (m_phase == 2) return;
        if (m_phase == 0) m_timeLeft = (1 - fraction(m_timeLeft, m_showTime)) * m_hideTime;
        else if (m_phase == 3) m_timeLeft = m_hideTime;
        m_phase = 2;
    });
}

void cAlphaBack::alphaNone() { hide(); }

void cAlphaBack::process() {
    guard("void cAlphaBack::process()", [&] {
        cBack::process();
        if (m_phase == 3) return;
        // Without a timer no time passes, so a fade with time left holds its level.
        m_timeLeft -= cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (m_timeLeft > 0) {
            setLevel(m_phase == 0 ? 1 - fraction(m_timeLeft, m_showTime) : fraction(m_timeLeft, m_hideTime));
            return;
        }
        if (m_phase == 0) {
            setLevel(1);
            onShown();
        } else if (m_phase == 1) {
            setLevel(0);
            alphaNone();
        } else {
            disable();
            discard(this, ENGINE_WHERE);
        }
        m_phase = 3;
    });
}

void cAlphaBack::hid() {
    cBack::hid();
    // Drops an unfinished fade, so that showing the panel again by other means does not continue
    // it.
    m_phase = 3;
}

} // namespace Engine
