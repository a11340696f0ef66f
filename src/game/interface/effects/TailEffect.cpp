// A comet's tail: its document, its particles, its glows and its frame.
#include "game/interface/effects/TailEffect.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"
#include "game/interface/effects/GlowEffect.h"

#include <cmath>

using namespace Engine;

namespace {

// Scatters copies of a prototype around the tail's current position and drops a glow on each
// active frame. Loading fills the prototype, the ranges and the colour table, and generateParticle
// draws from them. The prototype has no parent, so deleteChildren does not reach it: the
// constructor's failure path and the destructor both discard it explicitly. Once the tail is no
// longer active, process stops emitting but still removes dead particles, so those already out can
// finish their lives.
constexpr Float kTwoPi = 6.2831853f;

template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

} // namespace

Bool cTailEffect::isParticleDead(cTailParticle* _particle) { return _particle->isDead(); }

// The whole constructor is guarded, so that a missing document names it in the trace. The
// prototype has no parent: when the constructor fails it is handed over here.
cTailEffect::cTailEffect(cView* _parent, const String& _path) try
    : cParticleSystemMy(_parent, nullptr, &isParticleDead, 15) {
    m_prototype = new cTailParticle(nullptr);
    try {
        readDocument(_path, [&](iXML* _document) { cTailEffect::loadXML(_document); });
    } catch (...) {
        // Has to happen in this inner handler: by the time the constructor's outer handler runs,
        // the members are already destroyed and the handle can't be read, and the destructor
        // doesn't run for a half-built object.
        discard(m_prototype.get(), ENGINE_WHERE);
        throw;
    }
    cTailParticle* prototype = m_prototype.get();
    prototype->absoluteDisable();
    prototype->disable();
    prototype->hide();
} catch (...) {
    rethrowWithTrace("cTailEffect::cTailEffect(cView* _parent, const String& _path)");
}

cTailEffect::~cTailEffect() {
    // The handle is tested because the prototype may already have died before the tail.
    if (cTailParticle* prototype = m_prototype.get()) {
        try {
            discard(prototype, ENGINE_WHERE);
        } catch (...) {
            // A destructor never throws; a live prototype cannot be refused.
        }
    }
    m_colorTable.clear();
    deleteChildren();
}

void cTailEffect::activate(Float _activation_time) { startTime(_activation_time); }

void cTailEffect::setDeep(const Float& _deep) {
    guard("void cTailEffect::setDeep(const Float& _deep)", [&] {
        cControl::setDeep(_deep);
        // New particles take their depth from the prototype; those already thrown are not touched
        // here.
        if (cTailParticle* prototype = m_prototype.get()) prototype->setDeep(_deep);
    });
}

void cTailEffect::loadXML(iXML* _xml_doc) {
    guard("void cTailEffect::loadXML(iXML* _xml_doc)", [&] {
        cView::loadXML(_xml_doc);
        if (cTailParticle* prototype = m_prototype.get()) prototype->loadXML(_xml_doc);
        readKey(*_xml_doc, u"LiveTime", m_lifeRange);
        if (const WString frequency = (*_xml_doc)[u"Frequency"]; !frequency.empty()) {
            Float rate = 0;
            fromString(rate, frequency);
            setInterval(intervalOf(rate));
        }
        readKey(*_xml_doc, u"Radius", m_radius);
        readKey(*_xml_doc, u"GlowShowTime", m_glowShowTime);
        readKey(*_xml_doc, u"GlowSize", m_glowSize);
        readKey(*_xml_doc, u"Divergence", m_divergence);
        iXML* table = nullptr;
        if (_xml_doc->getChild("ColorTable", table) && table) {
            const UInt count = table->getNodeCount();
            // One slot per child, even for an entry without "Color", so every child keeps an equal
            // share of the picks.
            m_colorTable.resize(count);
            for (UInt k = 0; k < count; ++k) {
                iXML* entry = nullptr;
                if (table->get(k, entry) && entry) readKey(*entry, u"Color", m_colorTable[k]);
            }
        }
    });
}

cTailParticle* cTailEffect::generateParticle() {
    return guard("cTailParticle* cTailEffect::generateParticle()", [&]() -> cTailParticle* {
        cTailParticle* prototype = m_prototype.get();
        if (!prototype) return nullptr;
        auto* particle = new cTailParticle(*prototype);
        // A life of 4 with a width of 20 gives a shrink speed of 5, which brings the width to 0
        // just as the life ends.
        const Float life = randomRange(m_lifeRange.x, m_lifeRange.y);
        particle->setLifeTime(life);
        // Without a life there is nothing to shrink over.
        particle->setShrinkSpeed(life > 0 ? particle->getSize().x / life : 0);
        // Drawn even when the table is empty, so the number of random draws per particle doesn't
        // depend on the table.
        const Int pick = randomInt();
        if (!m_colorTable.empty()) {
            const auto count = static_cast<LongLong>(m_colorTable.size());
            // Scales a pick from 0 to 32767 to an index: with 4 colours, 20000 gives 80000 / 32768
            // = 2 and 32767 gives 3, never 4. The wide type keeps the product from overflowing.
            particle->setColor(m_colorTable[static_cast<std::size_t>(static_cast<LongLong>(pick) * count / 32768)]);
        }
        const Float angle = static_cast<Float>(randomInt()) * kTwoPi / static_cast<Float>(RANDOM_MAX);
        // The distance is drawn evenly along the radius, not over the area, so particles gather
        // towards the centre.
        const Float distance = static_cast<Float>(randomInt()) * m_radius / static_cast<Float>(RANDOM_MAX);
        const Vector2 offset(std::cos(angle) * distance, std::sin(angle) * distance);
        const Vector2& at = getPosition();
        particle->setPosition(Vector2(at.x + offset.x, at.y + offset.y));
        // Replaces the prototype's speed. An offset of (3, 4) with a "Divergence" of 2 gives a
        // speed of (6, 8), straight away from the centre.
        particle->setSpeed(Vector2(offset.x * m_divergence, offset.y * m_divergence));
        particle->show();
        particle->enable();
        // With the two calls before it, this reverses the three switches the constructor turned
        // off on the prototype.
        particle->absoluteEnable();
        return particle;
    });
}

void cTailEffect::process() {
    guard("void cTailEffect::process()", [&] {
        if (isActive()) {
            emit();
            // The tail keeps no pointer to the glow and gives it no parent, so it stays where it
            // was dropped and the tail doesn't manage its end.
            new cGlowEffect(nullptr, getPosition(), m_glowShowTime, m_glowSize);
        }
        removeParticles();
        cControl::process();
    });
}
