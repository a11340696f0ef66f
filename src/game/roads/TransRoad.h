// cTransRoad: a road under construction (object type 22), as far as the level world uses it until
// the roads exist: a road with an upgradable unit whose bar is a child of the road, the price of
// its building, its building speed, whether the level can afford it and whether it is its turn to
// be built; the road deliveries it makes work for its unit, and a segment destroyed leaves none of
// its goals naming it. Its one builder's end finishes it: the finished road is made, its ends join
// the network, its arcs become roads and the next segment of its plan may be built; a segment ended
// without it frees its arcs. Either way it leaves the level. The roads under construction keep a
// registry of their own.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/UpgradableUnit.h"
#include "game/roads/Road.h"

#include <map>
#include <vector>

class cTransRoad : public cRoad, public virtual cUpgradableUnit {
public:
    static constexpr Int TYPE = OT_TRANS_ROAD;

    using REGISTRY = std::map<LongLong, cTransRoad*>;

    // The unit's bar, a child of the road. The road enters the registry.
    cTransRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The road leaves the registry.
    ~cTransRoad() noexcept override;

    // The live roads under construction by creation serial, and a copy of them for a walk that
    // may create or destroy roads.
    static REGISTRY& registry();
    static std::vector<cTransRoad*> snapshot();

    Int getType() override { return TYPE; }
    // The road's and the unit's keys, and "alfa_param", the alpha it is drawn with until built.
    void loadXML(Engine::iXML* _xml_doc) override;
    Float getRoadAlpha() override { return m_alpha; }

    // The goods its building needs.
    void setNeededResources(const sResourceCargo& _cargo) override { m_needed = _cargo; }
    sResourceCargo* getNeededCargo() override { return &m_needed; }
    Float getBuildingSpeed() const { return m_buildingSpeed; }
    void setBuildingSpeed(Float _speed) { m_buildingSpeed = _speed; }
    // Affordable or not: kept, and the tile refreshed.
    void setAllowed(Bool _allowed);
    Bool isAllowed() const { return m_allowed; }
    // Its turn has come: its delivery and build goals may be handed out. False at first.
    virtual Bool& mayBuild() { return m_mayBuild; }
    virtual void setMayBuild(const Bool& _may_build) { m_mayBuild = _may_build; }
    // The plan's segment built after this one (one step further from the network), and the one
    // built before it; none while there is none or it went.
    cTransRoad* getNextSegment() const { return m_next.get(); }
    void setNextSegment(cTransRoad* _next) { m_next = _next; }
    cTransRoad* getPreviousSegment() const { return m_previous.get(); }
    void setPreviousSegment(cTransRoad* _previous) { m_previous = _previous; }

    // The goods are delivered at its second point, the end on the network's side.
    Int getUnitUnderPoint() override { return getPoint2(); }
    // Its builder has finished: counted; at the one man it needs, the next segment may be built
    // (and forgets this one), the finished road is made and the segment is finished.
    void upgrade() override;
    Bool degrade(Int _amount) override {
        (void)_amount;
        return false;
    }
    // The segment is over, built or not: the previous segment forgets it, the unit's own end of the
    // step, both arcs freed unless they are roads now, the segment destroyed and the level
    // refreshed. Once it has left the level only the unit's own end runs.
    void finishUpgrade() override;
    // Its men work on build-road goals; it needs one, for as long as its building speed says.
    Int getUpgradeGoalType() override;
    Int getNeededMen(Int _goal_type) override;
    Float getUpgradeTime() override { return m_buildingSpeed; }
    // The finished road between its two points, made through the factory and refreshed; the first
    // end joins the network through the building standing there (its points), else through its own
    // point; the second point joins it; the way point of the first hides its road price; both arcs
    // become player roads.
    void buildSolid();
    // A road delivery (type 5) working for the segment's unit: no source or cargo type, its
    // destination the second point.
    cGoal* getNewDeliveryGoal() override;
    // The segment leaves the map's scrolling and its plan's links; every goal working for it loses it
    // as its owner; the goods delivered to it go with it (booked as dropped with the level); it is
    // handed to the deferred deletion.
    void destroyMe() override;

private:
    sResourceCargo m_needed;
    Float m_buildingSpeed = 0;
    Float m_alpha = 1.0f;
    Bool m_allowed = true;
    Bool m_mayBuild = false;
    Engine::cViewHandle<cTransRoad> m_next;
    Engine::cViewHandle<cTransRoad> m_previous;
};
