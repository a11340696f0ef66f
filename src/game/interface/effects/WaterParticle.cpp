// Sparks of the sprinkle: their keys and their flight.
#include "game/interface/effects/WaterParticle.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"

#include <algorithm>

using namespace Engine;

namespace {

// Flies a spark step by step under one gravity held in this variable, so a change through
// setGravity or a document's "Gravity" also bends the flight of sparks already in the air. loadXML
// fills speed, growth and base size; process then derives size and alpha from age over life. The
// life is not read from the document, so setLifeTime must come before the first step. A finished
// spark only raises its dead flag here.
Vector2 g_waterGravity = cWaterParticle::DEFAULT_GRAVITY;

template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

cWaterParticle::cWaterParticle(cView* _parent) : cPicture(_parent) {}

cWaterParticle::cWaterParticle(const cWaterParticle& _other) = default;

cWaterParticle::~cWaterParticle() { deleteChildren(); }

const Vector2& cWaterParticle::getGravity() { return g_waterGravity; }
void cWaterParticle::setGravity(const Vector2& _gravity) { g_waterGravity = _gravity; }

void cWaterParticle::loadXML(iXML* _xml_doc) {
    guard("void cWaterParticle::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        readKey(*_xml_doc, u"Speed", m_speed);
        // The field holds the growth beyond 1: the default 2 is offered as MaxScale 3, and a
        // MaxScale of 1.5 is stored as 0.5.
        Float maxScale = m_growth + 1;
        readKey(*_xml_doc, u"MaxScale", maxScale);
        m_growth = maxScale - 1;
        m_baseSize = getSize();
        Vector2 gravity = g_waterGravity;
        readKey(*_xml_doc, u"Gravity", gravity);
        g_waterGravity = gravity;
    });
}

void cWaterParticle::process() {
    guard("void cWaterParticle::process()", [&] {
        cPicture::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        setAnimTime(getAnimTime() + dt);
        m_speed.x += g_waterGravity.x * dt;
        // Speed changes before position: from rest under gravity 10, a step of 0.1 gives speed 1
        // and a move of 0.1.
        m_speed.y += g_waterGravity.y * dt;
        const Vector2& at = getPosition();
        setPosition(Vector2(at.x + m_speed.x * dt, at.y + m_speed.y * dt));
        m_age += dt;
        // Without a life there is no share of it to size and fade by: the spark goes unseen.
        if (!(m_life > 0)) {
            setAlpha(0);
            m_dead = true;
            return;
        }
        const Float t = m_age / m_life;
        setSize(Vector2(m_baseSize.x * (1 + m_growth * t), m_baseSize.y * (1 + m_growth * t)));
        setAlpha(std::min(1.0f, 2 - 2 * t));
        if (m_age > m_life) m_dead = true;
    });
}
