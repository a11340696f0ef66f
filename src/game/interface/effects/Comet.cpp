// Comets of an award burst: their keys, their tails and their flight.
#include "game/interface/effects/Comet.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/AwardEffect.h"

using namespace Engine;

namespace {

// An absent or empty key leaves the value as it was, so a comet whose document lacks "show_time"
// keeps the flight time of 0.
template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

cComet::cComet(cView* _parent) : cControl(_parent) {}

// The tail is a child: it goes first, while the comet is whole.
cComet::~cComet() { deleteChildren(); }

void cComet::loadXML(iXML* _xml_doc) {
    guard("void cComet::loadXML(iXML* _xml_doc)", [&] {
        cControl::loadXML(_xml_doc);
        readKey(*_xml_doc, u"number", m_number);
        readKey(*_xml_doc, u"show_time", m_flightTime);
        readKey(*_xml_doc, u"speed_vector", m_speed);
        readKey(*_xml_doc, u"accel_vector", m_acceleration);
    });
}

void cComet::start(Vector2 _start_pos) {
    guard("void cComet::start(Vector2 _start_pos)", [&] {
        auto* tail = new cTailEffect(this, TAIL_DOCUMENT);
        m_tail = tail;
        tail->setPosition(_start_pos);
        // The tail gets the flight time left at this moment, so loadXML must come first and
        // process must not yet have used any of it up.
        tail->activate(m_flightTime);
    });
}

void cComet::process() {
    guard("void cComet::process()", [&] {
        cControl::process();
        // A comet without flight time neither moves nor asks for its removal; it stays until its
        // owner deletes it.
        if (m_ended || !(m_flightTime > 0)) return;
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        m_flightTime -= dt;
        if (m_flightTime > 0) {
            const Vector2& at = getPosition();
            // The position is moved with the speed from the start of the frame, so it must change
            // before the speed does. With speed 10, acceleration 4 and dt 0.5 the step is (10 + 1)
            // * 0.5 = 5.5, and the speed then becomes 12.
            setPosition(Vector2(at.x + (m_speed.x + 0.5f * m_acceleration.x * dt) * dt,
                at.y + (m_speed.y + 0.5f * m_acceleration.y * dt) * dt));
            m_speed.x += m_acceleration.x * dt;
            m_speed.y += m_acceleration.y * dt;
            return;
        }
        m_ended = true;
        if (auto* burst = dynamic_cast<cAwardEffect*>(getParent()))
            burst->deleteComet(this);
        else
            discard(this, ENGINE_WHERE);
    });
}
