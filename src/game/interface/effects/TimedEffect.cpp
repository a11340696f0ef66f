// Timed effects: the three phases and the level map's scrolling set.
#include "game/interface/effects/TimedEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"
#include "game/level/TacticMap.h"

using namespace Engine;

namespace {

// Takes a picture through fade-in, full display and fade-out, then removes it. Three countdowns
// choose the phase, and one that is not positive is skipped. The base constructor loads the
// picture's keys only, so this constructor reads the document again for the times. It then
// registers with the level map if there is one, and destroyMe undoes that before the effect is
// discarded.
void readKey(iXML& _xml, const char16_t* _key, Float& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

// The whole constructor is guarded, the simple effect's part included, so that a missing document
// names this constructor in the trace too.
cTimedEffect::cTimedEffect(cView* _parent, const String& _path) try : cSimpleEffect(_parent, _path) {
    readDocument(_path, [&](iXML* _document) { cTimedEffect::loadXML(_document); });
    // Without a level screen there is nothing to scroll with.
    if (cTacticMap* map = cTacticMap::instance()) map->registerControl(this);
} catch (...) {
    rethrowWithTrace("cTimedEffect::cTimedEffect(cView* _parent, const String& _path)");
}

cTimedEffect::~cTimedEffect() { deleteChildren(); }

void cTimedEffect::loadXML(iXML* _xml_doc) {
    guard("void cTimedEffect::loadXML(iXML* _xml_doc)", [&] {
        cSimpleEffect::loadXML(_xml_doc);
        readKey(*_xml_doc, u"time", m_time);
        readKey(*_xml_doc, u"show_alpha_time", m_showAlphaTime);
        readKey(*_xml_doc, u"hide_alpha_time", m_hideAlphaTime);
        // The rate is fixed now because process uses up the time itself: 0.5 seconds gives a rate
        // of 2 per second, starting from alpha 0.
        if (m_showAlphaTime > 0) {
            m_showAlphaRate = 1 / m_showAlphaTime;
            setAlpha(0);
        }
        if (m_hideAlphaTime > 0) m_hideAlphaRate = 1 / m_hideAlphaTime;
    });
}

void cTimedEffect::process() {
    guard("void cTimedEffect::process()", [&] {
        cPicture::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        // One phase runs per frame and the excess isn't carried over: with 0.1 left and a step of
        // 0.25, the countdown ends at -0.15 and the next phase still gets its full time.
        if (m_showAlphaTime > 0) {
            setAlpha(getAlpha() + dt * m_showAlphaRate);
            m_showAlphaTime -= dt;
        } else if (m_time > 0) {
            // Removes any error left by the stepped fade-in.
            setAlpha(1);
            m_time -= dt;
        } else if (m_hideAlphaTime > 0) {
            setAlpha(getAlpha() - dt * m_hideAlphaRate);
            m_hideAlphaTime -= dt;
        } else {
            // Reached on the frame after the last countdown runs out, or on the first frame if no
            // times were given.
            destroyMe();
        }
    });
}

void cTimedEffect::destroyMe() {
    guard("void cTimedEffect::destroyMe()", [&] {
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        // Deletion is deferred, so the effect is switched off and hidden for the time it still
        // exists.
        disable();
        hide();
        discard(this, ENGINE_WHERE);
    });
}
