// cDamagedRoad: the remains of a road on an arc (object type 26), where a road can be laid again
// with one click. While its arc is free and an end is on the player's network, a hover proposes a
// one-segment repair plan with its price in the tooltip and a click orders it; an arc that carries a
// road, an enemy road or a road under construction, or an enemy fence, catapult or bunker at an
// end, leaves it unusable. It is never a catapult's target.
#pragma once

#include "game/interface/iExtendedInfoTip.h"
#include "game/roads/Road.h"

#include <memory>

class cRoadPlan;
struct sPointInfo;

class cDamagedRoad : public cRoad, public iExtendedInfoTip {
public:
    static constexpr Int TYPE = OT_DAMAGED_ROAD;
    // The tutorial tip offered at the level's bridge when a repair cannot be paid.
    static constexpr Int REPAIR_REFUSED_TIP = 19;

    // The road base; no plan, not ordered.
    cDamagedRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The plan goes, then the road base.
    ~cDamagedRoad() noexcept override;

    Int getType() override { return TYPE; }

    // An enemy-fence arc at the way point of either end, or an enemy catapult or a bunker standing
    // on either end.
    static Bool hasEnemyObstacles(sPointInfo& _a, sPointInfo& _b);
    // Usable: both ends set and no enemy obstacle; with both ends on the player's network only
    // while one of its two arcs is free, with one end on it always, with none never.
    Bool isPlayerConnected() override;

    // The repair plan, from the end off the network to the one on it (with both on it, from the
    // first end to the second), at the level's road cost and building speed; false, with no plan,
    // when enemy obstacles stand in the way or no level runs.
    Bool createRoadPlan();
    // The plan, when there is one, hidden (its preview segment destroyed), deleted and forgotten.
    void deleteRoadPlan();
    cRoadPlan* getRepairPlan() const { return m_repairPlan.get(); }
    // A repair was ordered and its road is neither started nor finished nor given up yet.
    Bool isOrdered() const { return m_ordered; }
    // The ordered flag clears once both ends are set, one of them is on the player's network and the
    // arc is no longer under construction.
    void updateBuildingState();

    // The road's refresh (tiles, visibility); enabled while usable and not under construction; the
    // ordered flag brought up to date; the state pictures in use unless a repair is ordered, and
    // the look of the button state applied; disabled under an enemy road; a shown plan marked
    // affordable while the level's cached stock covers one segment's cost.
    void updateView(Bool _hide) override;
    // Its own control stretched along the arc, as long as the ends lie apart and as high as a
    // tile, centred between them and turned along them (view coordinates), so that its picture and
    // its hit area cover the arc; then the road's tiles. Nothing for ends closer than 0.0001.
    void createTiles(
        const Engine::Vector2& _from, const Engine::Vector2& _to, const Engine::DXColor& _color, Bool _flip) override;
    // The look of the state while the damaged road is usable and its state pictures are in use,
    // else its disabled look (the level object's rule, which the road's own look does not follow).
    void setStatePicture(Engine::eButtonState _state) override;

    // Over the button's area, and not on a way point or a building: the ends of the arc belong to
    // what stands there, so that a press on a way point is not also taken as a repair.
    Bool pointInRect(const Engine::Vector2& _point) override;

    // The button's hover; then, without a plan, the repair plan made, marked affordable and shown.
    void hovered() override;
    // The button's unhover; then the plan deleted unless a repair is ordered.
    void unhovered() override;
    // The button's click; then, with a plan made if there was none and no repair is pending: an
    // affordable plan is ordered (unless one is already), the view refreshed and the plan handed
    // over to the level; an
    // unaffordable one makes the control panel signal its price, and the tutorial is offered the
    // tip at the level's bridge with the map's drag mode off, after which the drag mode is what it
    // was before. The refused plan stays until the cursor leaves.
    void clicked() override;

    // The cargo record's text is one space.
    void updateInfoTipCargo(sInfoTipData& _data) override;
    // With a plan: its price, no men, compared with the level's stock, the text of "build";
    // without: nothing, the text one space.
    void updateInfoTipPrice(sInfoTipData& _data) override;

    // Not a target: damage does nothing and no damage area takes it in.
    void damage() override {}
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override {
        (void)_center;
        (void)_radius;
        return false;
    }
    // Leaves the level map's scrolling and is handed to the deferred deletion.
    void destroyMe() override;

private:
    // The level's cached stock covers the cost of one road segment.
    static Bool repairAffordable();

    std::unique_ptr<cRoadPlan> m_repairPlan;
    Bool m_ordered = false;
};
