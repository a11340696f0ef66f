// Particles of a comet's tail: their keys and their drift.
#include "game/interface/effects/TailParticle.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"

#include <algorithm>

using namespace Engine;

namespace {

// Moves, shrinks and fades a particle by the timer's frame time, and marks it dead without
// deleting it; whoever holds it asks isDead and removes it. Gravity is one variable for all
// particles, so loading a "Gravity" key also bends the paths of those already in flight.
Vector2 g_tailGravity = cTailParticle::DEFAULT_GRAVITY;

template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

cTailParticle::cTailParticle(cView* _parent) : cPicture(_parent) {}

cTailParticle::cTailParticle(const cTailParticle& _other) = default;

cTailParticle::~cTailParticle() { deleteChildren(); }

const Vector2& cTailParticle::getGravity() { return g_tailGravity; }
void cTailParticle::setGravity(const Vector2& _gravity) { g_tailGravity = _gravity; }

void cTailParticle::loadXML(iXML* _xml_doc) {
    guard("void cTailParticle::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        readKey(*_xml_doc, u"Speed", m_speed);
        // Starts from the current gravity, so a missing key leaves it unchanged.
        Vector2 gravity = g_tailGravity;
        readKey(*_xml_doc, u"Gravity", gravity);
        g_tailGravity = gravity;
    });
}

void cTailParticle::process() {
    guard("void cTailParticle::process()", [&] {
        cPicture::process();
        // Without a timer the step is 0, so a particle with a life neither moves nor ages.
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        setAnimTime(getAnimTime() + dt);
        m_speed.x += g_tailGravity.x * dt;
        m_speed.y += g_tailGravity.y * dt;
        const Vector2& at = getPosition();
        // Uses the speed just updated: from rest, with gravity (0, 10) and a step of 0.1, the
        // speed becomes (0, 1) and the particle moves by 0.1.
        setPosition(Vector2(at.x + m_speed.x * dt, at.y + m_speed.y * dt));
        m_age += dt;
        // Without a life there is no share of it to fade by, nor a speed to shrink at.
        if (!(m_life > 0)) {
            m_shrinkSpeed = 0;
            setAlpha(0);
            m_dead = true;
            return;
        }
        const Float t = m_age / m_life;
        const Vector2& size = getSize();
        setSize(Vector2(size.x - dt * m_shrinkSpeed, size.y - dt * m_shrinkSpeed));
        // Full alpha up to half the life, then a straight fall: 0.5 at three quarters, 0 at the
        // end.
        setAlpha(std::min(1.0f, 2 - 2 * t));
        if (m_age > m_life) m_dead = true;
    });
}
