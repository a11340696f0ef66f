// A comet's tail: a particle system whose particles (tail particles, copies of its prototype with
// no parent) start at random points of a disc around it, drift outwards in colours of its table and
// stay behind as the tail moves on; while it emits it also leaves one shrinking glow a frame.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/ParticleSystemMy.h"
#include "game/interface/effects/TailParticle.h"

#include <vector>

class cTailEffect : public cParticleSystemMy<cTailParticle> {
public:
    // A tail at rate 15 under the parent, with a prototype of no parent that the tail owns, read
    // from the document at the path; the prototype is then hidden, disabled and out of the absolute
    // processing.
    cTailEffect(Engine::cView* _parent, const String& _path);
    // Hands the prototype to the deferred deletion, then the particle system hands over the rest.
    ~cTailEffect() override;

    // Emits for that many seconds; 0 emits without end.
    void activate(Float _activation_time);
    // The tail's depth, and its prototype's, so that its particles draw at the tail's depth.
    void setDeep(const Float& _deep) override;

    // The view's keys, the prototype's keys on the same element, then "LiveTime", "Frequency",
    // "Radius", "GlowShowTime", "GlowSize", "Divergence" and the colour table: one entry per child
    // of "ColorTable", from its "Color", in child order.
    void loadXML(Engine::iXML* _xml_doc) override;
    // A copy of the prototype with a life within "LiveTime" (first draw) and the shrink speed that
    // takes its width to 0 over that life; a colour of the table (second draw; with an empty table
    // the prototype's colour stays); a start offset within "Radius" (angle, then distance: third and
    // fourth draws) from the tail's position, and a speed of the offset times "Divergence".
    cTailParticle* generateParticle() override;
    // While active, emission and one glow at the tail's position; then removal of the dead
    // particles and the control's process.
    void process() override;

    cTailParticle* getPrototype() const { return m_prototype.get(); }
    const Vector2& getLifeRange() const { return m_lifeRange; }
    Float getRadius() const { return m_radius; }
    Float getGlowShowTime() const { return m_glowShowTime; }
    const Vector2& getGlowSize() const { return m_glowSize; }
    Float getDivergence() const { return m_divergence; }
    const std::vector<DXColor>& getColorTable() const { return m_colorTable; }

    // The tail particles' destroy verification: a dead particle is finished.
    static Bool isParticleDead(cTailParticle* _particle);

private:
    Engine::cViewHandle<cTailParticle> m_prototype;
    Vector2 m_lifeRange;
    Float m_radius = 10;
    Float m_glowShowTime = 0;
    Vector2 m_glowSize{1, 1};
    Float m_divergence = 1;
    std::vector<DXColor> m_colorTable;
};
