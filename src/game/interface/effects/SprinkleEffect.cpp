// The sprinkle: its document, its sparks and its frame.
#include "game/interface/effects/SprinkleEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ReadDocument.h"

using namespace Engine;

namespace {

// Throws copies of one hidden prototype particle and removes them once they report themselves
// dead. Loading sets up the prototype and the random ranges, generateParticle turns them into one
// ready particle per call, and process drives emission and removal each frame. The prototype has
// to exist before loading, since its keys come from the same element. A copied sprinkle gets its
// own prototype, so neither depends on the other's lifetime.
template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

// Static because it is handed to the base constructor before the sprinkle itself is built.
Bool cSprinkleEffect::isParticleDead(cWaterParticle* _particle) { return _particle->isDead(); }

// The whole constructor is guarded, so that a missing document names it in the trace.
cSprinkleEffect::cSprinkleEffect(cView* _parent, const String& _path) try
    : cParticleSystemMy(_parent, nullptr, &isParticleDead, 15) {
    m_prototype = new cWaterParticle(this);
    readDocument(_path, [&](iXML* _document) { cSprinkleEffect::loadXML(_document); });
    // Comes after the load, so the prototype ends up switched off whatever its keys have set.
    hidePrototype();
} catch (...) {
    rethrowWithTrace("cSprinkleEffect::cSprinkleEffect(cView* _parent, const String& _path)");
}

cSprinkleEffect::cSprinkleEffect(const cSprinkleEffect& _other)
    : cParticleSystemMy(_other), m_lifeRange(_other.m_lifeRange), m_randAngle(_other.m_randAngle) {
    guard("cSprinkleEffect::cSprinkleEffect(const cSprinkleEffect& _other)", [&] {
        // A source whose prototype is gone gives a copy without one, and generateParticle then
        // returns null.
        if (cWaterParticle* source = _other.m_prototype.get()) {
            auto* prototype = new cWaterParticle(*source);
            // Makes the new sprinkle the owner, so that its deleteChildren also takes the copied
            // prototype.
            prototype->setParent(this);
            m_prototype = prototype;
            hidePrototype();
        }
    });
}

// The sparks and the prototype are children: they go first, and the particle system then finds
// them gone.
cSprinkleEffect::~cSprinkleEffect() { deleteChildren(); }

void cSprinkleEffect::hidePrototype() {
    if (cWaterParticle* prototype = m_prototype.get()) {
        prototype->absoluteDisable();
        prototype->disable();
        prototype->hide();
    }
}

void cSprinkleEffect::loadXML(iXML* _xml_doc) {
    guard("void cSprinkleEffect::loadXML(iXML* _xml_doc)", [&] {
        cView::loadXML(_xml_doc);
        if (cWaterParticle* prototype = m_prototype.get()) prototype->loadXML(_xml_doc);
        readKey(*_xml_doc, u"RandAngle", m_randAngle);
        readKey(*_xml_doc, u"LiveTime", m_lifeRange);
        // A missing key keeps the current interval; a "Frequency" of 20 gives an interval of 0.05.
        if (const WString frequency = (*_xml_doc)[u"Frequency"]; !frequency.empty()) {
            Float rate = 0;
            fromString(rate, frequency);
            setInterval(intervalOf(rate));
        }
    });
}

cWaterParticle* cSprinkleEffect::generateParticle() {
    return guard("cWaterParticle* cSprinkleEffect::generateParticle()", [&]() -> cWaterParticle* {
        cWaterParticle* prototype = m_prototype.get();
        if (!prototype) return nullptr;
        auto* particle = new cWaterParticle(*prototype);
        Vector2 speed = prototype->getSpeed();
        // A "RandAngle" of 30 turns the speed by -30 to 30 degrees. This draw precedes the one for
        // the life; swapping them would change what a given random sequence produces.
        speed.rotate(randomRange(-m_randAngle, m_randAngle));
        const Float life = randomRange(m_lifeRange.x, m_lifeRange.y);
        particle->setLifeTime(life);
        particle->setSpeed(speed);
        particle->setPosition(getPosition());
        // The prototype is hidden and disabled, so its copy has to be switched on explicitly.
        particle->show();
        particle->enable();
        return particle;
    });
}

void cSprinkleEffect::process() {
    guard("void cSprinkleEffect::process()", [&] {
        emit();
        removeParticles();
        cControl::process();
    });
}
