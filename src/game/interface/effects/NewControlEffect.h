// Sparks from the centre of a control to its border, played when an upgrade or a purchase becomes
// available on it ("Effects/UpAvailEffect.xml"): one sprinkle emitter per point spread evenly along
// the border from a random start, each throwing its sparks towards its point so that the sparks of
// one wave reach the border together. The effect hands itself to the deferred deletion once every
// emitter is done.
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Control.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/SprinkleEffect.h"

#include <vector>

class cNewControlEffect : public Engine::cControl {
public:
    static constexpr const char* DOCUMENT = "Effects/UpAvailEffect.xml";
    // The most emitters one effect makes, whatever "EmittersCount" says.
    static constexpr ULong MAX_EMITTERS = 256;

    // Reads the document at the path (the effect's keys and, through a prototype sprinkle read from
    // the same document, the sparks'), spreads the emitter points along the rectangle's border,
    // and starts one emitter of "ParticlesCount" sparks per point at depth deep, from the
    // rectangle's centre. With "ParticlesCount" 0 no emitter starts.
    cNewControlEffect(Engine::cView* _parent, const Rect& _rect, Float _deep, const String& _path);
    ~cNewControlEffect() override;

    // The control's keys, "EmittersCount" (at most 256 are used), "SpeedModule", "ParticlesCount",
    // "Frequency"; then "Sound": when it names a sound, that sound plays once, at once.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The emitter points: with P the rectangle's perimeter, from a random start s (one draw) every
    // P / count along the border, clockwise from the left-top corner.
    void mapToRect();
    // The control's process; once every emitter has stopped and has no spark left, the effect hands
    // itself to the deferred deletion.
    void process() override;

    // The emitters alive, in the order of their points.
    std::vector<cSprinkleEffect*> getEmitters() const;
    const std::vector<Vector2>& getEmitterPoints() const { return m_emitterPoints; }
    const Rect& getRect() const { return m_rect; }
    Float getSpeed() const { return m_speed; }
    ULong getEmittersCount() const { return m_emittersCount; }
    UInt getParticlesCount() const { return m_particlesCount; }
    Float getFrequency() const { return m_frequency; }

private:
    // Held weakly: the emitters are children, which die before the effect's own parts.
    std::vector<Engine::cViewHandle<cSprinkleEffect>> m_emitters;
    std::vector<Vector2> m_emitterPoints;
    Rect m_rect;
    Float m_speed = 0;
    ULong m_emittersCount = 0;
    UInt m_particlesCount = 10;
    Float m_frequency = 300;
    Bool m_done = false;
};
