// The sprinkle: a particle system that throws sparks (water particles), each a copy of its hidden
// prototype and a child of the sprinkle, in the prototype's direction spread by a random angle.
// The new-control effect is made of sprinkles; the sprinkle never deletes itself.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/ParticleSystemMy.h"
#include "game/interface/effects/WaterParticle.h"

class cSprinkleEffect : public cParticleSystemMy<cWaterParticle> {
public:
    // A sprinkle at rate 15 under the parent, with its prototype spark, read from the document at
    // the path; the prototype is then hidden, disabled and out of the absolute processing.
    cSprinkleEffect(Engine::cView* _parent, const String& _path);
    // The particle system's copy with the life range and the spread angle, and a prototype copied
    // from the source's, hidden and disabled, as a child of the copy.
    cSprinkleEffect(const cSprinkleEffect& _other);
    ~cSprinkleEffect() override;

    // The view's keys, the prototype's keys on the same element (its picture and particle keys),
    // then "RandAngle", "LiveTime" and "Frequency" (interval = 1 / "Frequency").
    void loadXML(Engine::iXML* _xml_doc) override;
    // A copy of the prototype at the sprinkle's position, shown and enabled, with the prototype's
    // speed turned by a random angle within ±"RandAngle" degrees (first draw) and a life within
    // "LiveTime" (second draw).
    cWaterParticle* generateParticle() override;
    // Emission, removal of the dead sparks, then the control's process.
    void process() override;

    cWaterParticle* getPrototype() const { return m_prototype.get(); }
    const Vector2& getLifeRange() const { return m_lifeRange; }
    Float getRandAngle() const { return m_randAngle; }

    // The water particles' destroy verification: a dead spark is finished.
    static Bool isParticleDead(cWaterParticle* _particle);

private:
    void hidePrototype();

    Engine::cViewHandle<cWaterParticle> m_prototype;
    Vector2 m_lifeRange;
    // Degrees, half the width of the spread; 0 until read.
    Float m_randAngle = 0;
};
