// The new-control effect: its document, its emitters and its end.
#include "game/interface/effects/NewControlEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

// The whole constructor is guarded, so that a missing document names it in the trace; what it made
// are its children and go with it.
cNewControlEffect::cNewControlEffect(cView* _parent, const Rect& _rect, Float _deep, const String& _path) try
    : cControl(_parent), m_rect(_rect) {
    readDocument(_path, [&](iXML* _document) { cNewControlEffect::loadXML(_document); });
    mapToRect();
    setPosition(Vector2(0, 0));

    const Vector2 centre((m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2);
    auto* prototype = new cSprinkleEffect(this, _path);
    prototype->hide();
    prototype->setDeep(_deep);
    prototype->setPosition(centre);

    Float maxDist = 0;
    for (const Vector2& point : m_emitterPoints)
        maxDist = std::max(maxDist, std::hypot(point.x - centre.x, point.y - centre.y));

    // Without sparks to throw no emitter starts.
    if (m_particlesCount > 0) {
        m_emitters.reserve(m_emitterPoints.size());
        for (const Vector2& point : m_emitterPoints) {
            auto* emitter = new cSprinkleEffect(*prototype);
            emitter->setParent(this);
            emitter->setDeep(_deep);
            emitter->setInterval(cSprinkleEffect::intervalOf(m_frequency));
            emitter->show();
            emitter->enable();
            emitter->startCount(m_particlesCount);
            // The emitter itself is not seen, only its sparks.
            emitter->setAlpha(0);
            emitter->setPosition(centre);
            const Vector2 d(point.x - centre.x, point.y - centre.y);
            if (cWaterParticle* spark = emitter->getPrototype(); spark && (d.x != 0 || d.y != 0)) {
                spark->setSpeed(Vector2(d.x * m_speed / maxDist, d.y * m_speed / maxDist));
            }
            m_emitters.emplace_back(emitter);
        }
    }

    prototype->disable();
    discardAtOnce(prototype, ENGINE_WHERE);
} catch (...) {
    rethrowWithTrace(
        "cNewControlEffect::cNewControlEffect(cView* _parent, const Rect& _rect, Float _deep, const String& _path)");
}

// The emitters are children: they go first, while the effect is whole.
cNewControlEffect::~cNewControlEffect() { deleteChildren(); }

void cNewControlEffect::loadXML(iXML* _xml_doc) {
    guard("void cNewControlEffect::loadXML(iXML* _xml_doc)", [&] {
        cControl::loadXML(_xml_doc);
        readKey(*_xml_doc, u"EmittersCount", m_emittersCount);
        readKey(*_xml_doc, u"SpeedModule", m_speed);
        readKey(*_xml_doc, u"ParticlesCount", m_particlesCount);
        readKey(*_xml_doc, u"Frequency", m_frequency);
        const String sound = wstringToString((*_xml_doc)[u"Sound"]);
        // Without a sound service there is nothing to play it on, and no loader for it.
        cSoundManager* sounds = cSoundManager::instance();
        if (sound.empty() || !sounds) return;
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iResource* played = cache->getSound(sound);
        try {
            sounds->playSoundImmediately(played);
        } catch (...) {
            played->release();
            throw;
        }
        played->release();
    });
}

void cNewControlEffect::mapToRect() {
    guard("void cNewControlEffect::mapToRect()", [&] {
        m_emitterPoints.clear();
        if (m_emittersCount == 0) return;
        // A count from the document sizes the list: only so many are made.
        const ULong count = std::min(m_emittersCount, MAX_EMITTERS);
        const Float perimeter = 2 * ((m_rect.right - m_rect.left) + (m_rect.bottom - m_rect.top));
        const Float start = static_cast<Float>(randomInt()) * perimeter / static_cast<Float>(RANDOM_MAX);
        const Float step = perimeter / static_cast<Float>(count);
        m_emitterPoints.reserve(count);
        for (ULong k = 0; k < count; ++k)
            m_emitterPoints.push_back(rectPerimeterPoint(m_rect, start + static_cast<Float>(k) * step));
    });
}

std::vector<cSprinkleEffect*> cNewControlEffect::getEmitters() const {
    std::vector<cSprinkleEffect*> alive;
    for (const cViewHandle<cSprinkleEffect>& emitter : m_emitters) {
        if (cSprinkleEffect* e = emitter.get()) alive.push_back(e);
    }
    return alive;
}

void cNewControlEffect::process() {
    guard("void cNewControlEffect::process()", [&] {
        cControl::process();
        if (m_done) return;
        // An emitter is done once it has stopped and its last spark has gone; one that has died is
        // done too. A count run stops exactly when it has emitted its count, and a run that its rate
        // stopped is done as well.
        const Bool done =
            std::all_of(m_emitters.begin(), m_emitters.end(), [](const cViewHandle<cSprinkleEffect>& handle) {
                const cSprinkleEffect* emitter = handle.get();
                return !emitter || (!emitter->isActive() && !emitter->hasParticles());
            });
        if (!done) return;
        m_done = true;
        discard(this, ENGINE_WHERE);
    });
}
