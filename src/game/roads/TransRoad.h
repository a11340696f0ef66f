// cTransRoad: a road under construction (object type 22), one segment of a road plan. It is a road
// drawn between its two points (alpha "alfa_param", the tile colour or, while its plan cannot be
// paid and it is not under construction, "disabled_color") and an upgradable unit that receives the
// goods delivered for it and the one man who builds it. Built, it becomes a finished road, its ends
// join the network, its arcs become roads and the next segment of its plan may be built. Ended
// unbuilt, it gives up its whole job (its goals, the goods set aside for it) and so do the segments
// beyond it, unless a road joins its ends after all. The roads under construction keep a registry of
// their own, from construction to destruction.
#pragma once

#include "engine/math/DXColor.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/UpgradableUnit.h"
#include "game/roads/Road.h"

#include <map>
#include <vector>

class cTacticMap;

class cTransRoad : public cRoad, public virtual cUpgradableUnit {
public:
    static constexpr Int TYPE = OT_TRANS_ROAD;

    using REGISTRY = std::map<LongLong, cTransRoad*>;

    // The road base with the two points, the unit's bar (a child of the road); the road enters the
    // registry.
    cTransRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The road leaves the registry.
    ~cTransRoad() noexcept override;

    // The live roads under construction by creation serial, and a copy of them for a walk that
    // may create or destroy roads.
    static REGISTRY& registry();
    static std::vector<cTransRoad*> snapshot();

    Int getType() override { return TYPE; }
    // The road's keys, the unit's, then "alfa_param" (Float) and "disabled_color".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The alpha the segment is drawn with: "alfa_param", whether built yet or not. The control's
    // own alpha stays reachable on a const segment.
    using cRoad::getAlpha;
    Float getAlpha() override { return m_alpha; }
    // Red, green and blue of the tile prototype's colour; of the disabled colour instead while the
    // segment is not allowed and its arc is not under construction. Alpha: getAlpha.
    DXColor getRoadColor() override;
    const DXColor& getDisabledColor() const { return m_disabledColor; }

    // Whether its plan can be paid: kept, and the look refreshed.
    virtual Bool& isAllowed() { return m_allowed; }
    virtual void setAllowed(const Bool& _allowed);
    // The speed at which its builder walks along it, units per second.
    virtual Float& getBuildingSpeed() { return m_buildingSpeed; }
    virtual void setBuildingSpeed(const Float& _speed) { m_buildingSpeed = _speed; }
    // Its turn has come: its delivery and build goals may be handed out. False at first.
    virtual Bool& mayBuild() { return m_mayBuild; }
    virtual void setMayBuild(const Bool& _may_build) { m_mayBuild = _may_build; }
    // The plan's segment built after this one (one step further from the network), and the one
    // built before it; none while there is none or it went.
    cTransRoad* getNextSegment() const { return m_next.get(); }
    void setNextSegment(cTransRoad* _next) { m_next = _next; }
    cTransRoad* getPreviousSegment() const { return m_previous.get(); }
    void setPreviousSegment(cTransRoad* _previous) { m_previous = _previous; }

    // The goods and the build goal go to its second point, the end on the network's side.
    Int getUnitUnderPoint() override { return getPoint2(); }
    // A segment never posts goals of its own: its plan does. False, nothing done.
    Bool createUpgradeGoals() override { return false; }
    // Its builder has finished: counted; at the one man it needs, the next segment may be built
    // (and forgets this one), the finished road is made and the segment is finished.
    void upgrade() override;
    Bool degrade(Int _amount) override {
        (void)_amount;
        return false;
    }
    // The segment is over. Built (both arcs player roads): the previous segment forgets it, the
    // unit's own end of the step, the segment destroyed, the level refreshed. Otherwise it ends
    // unbuilt (endUnbuilt).
    void finishUpgrade() override;
    // Ends the segment without building it, once; a later call, or one on a segment already
    // destroyed, does nothing. Its transaction is deleted (its pending goals cancelled, the goods set
    // aside for them stored again) and the goals its men hold are cancelled (what they carry goes
    // back as a cancelled delivery returns it); the unit's own end of the step (the goods delivered
    // to it are used up, booked as dropped). When a player road joins its ends after all, the next
    // segment may be built, as after a build; otherwise both arcs are freed and the next segment,
    // one step further from the network, ends unbuilt the same way. The segment is destroyed and the
    // level refreshed. The road plan calls it to roll back a segment it had committed.
    void endUnbuilt();
    // Build road (1).
    Int getUpgradeGoalType() override;
    // One man, whatever the goal type.
    Int getNeededMen(Int _goal_type) override;
    // The walk along it takes the building speed.
    Float getUpgradeTime() override { return m_buildingSpeed; }
    // The price of the segment.
    void setNeededResources(const sResourceCargo& _cargo) override { m_needed = _cargo; }
    sResourceCargo* getNeededCargo() override { return &m_needed; }
    // Needed minus delivered of the type: negative when more was delivered than needed.
    Int getNeededResources(Int _type) override;
    // The bar moved to p1's position plus its own, then shown with the values.
    void showProgress(Float _current, Float _max) override;
    // The finished road between its two points, made through the factory and refreshed; a building
    // on p0 is connected (cBuilding::connect), else p0's point is marked connected; p0's way point
    // hides its road price; p1's point is marked connected (a building there is not asked); both
    // arcs become player roads.
    void buildSolid();
    // A road delivery (type 5) working for the segment's unit: no source or cargo type, its
    // destination the second point.
    cGoal* getNewDeliveryGoal() override;
    // The segment leaves the map's scrolling and its plan's links; every goal made for it loses it
    // as its owner; it is handed to the deferred deletion.
    void destroyMe() override;

    // The transaction its plan posted its goals under, -1 before; endUnbuilt deletes it with the
    // transactions its goals carry.
    Long getTransaction() const { return m_transaction; }
    void setTransaction(Long _transaction) { m_transaction = _transaction; }
    // The segment has ended (built or not) and is leaving the level.
    Bool isEnded() const { return m_ended; }

private:
    // Ends this segment unbuilt; answers the next one to end the same way, none when the chain
    // stops here.
    cTransRoad* endOne();
    // The segment's transactions deleted and the goals of them that men hold cancelled, except the
    // build goals of the men who came to build it.
    void cancelJob(cTacticMap& _map);

    Float m_alpha = 0;
    DXColor m_disabledColor;
    Bool m_allowed = true;
    Float m_buildingSpeed = 0;
    sResourceCargo m_needed;
    Bool m_mayBuild = false;
    Engine::cViewHandle<cTransRoad> m_next;
    Engine::cViewHandle<cTransRoad> m_previous;
    // Set once its end has begun: a cancel reaching it again meanwhile does nothing.
    Bool m_ended = false;
    Long m_transaction = -1;
    // Its builder finished: the end that follows is a built one.
    Bool m_built = false;
    // The bar's loaded position, its offset from the second point.
    Engine::Vector2 m_barOffset{0, 0};
    Bool m_barOffsetKept = false;
};
