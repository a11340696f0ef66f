// The way point under the player's hand: the road plan proposed from it and priced at the cursor,
// hover and click, idol and catapult proposals started and taken away, and damage.
//
// Index: road plan; input; proposals.
#include "game/level/WayPoint.h"

#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/buildings/Catapult.h"
#include "game/buildings/Idol.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/UpgradePrice.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/LevelGraph.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/Fence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadPlan.h"
#include "game/services/TutorialManager.h"

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// The tip asked for at a building's point from the second refused click on a plan.
constexpr Int REFUSED_PLAN_TIP = 56;
constexpr Int ARROW_TIP = 1;

// The upgrade level of a proposed or built idol or catapult; -1 for anything else.
Int unitLevel(cLevelObject* _object) {
    // A null object gives -1 too, since dynamic_cast of a null pointer is null. isIdolAllowed()
    // and isCatapultAllowed() compare the result with 0, so an object without levels blocks the
    // other proposal just as a built one does.
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit ? unit->getUpgradeLevel() : -1;
}

// The upgrade level and state of a proposed or built object; one without an upgradable unit
// counts as a proposal, idle.
Int upgradeLevelOf(cLevelObject* _object) {
    // The fallback is 0 here, not the -1 of unitLevel(): hasProposedIdol() and
    // hasProposedCatapult() therefore count an object without levels as a proposal.
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit ? unit->getUpgradeLevel() : 0;
}

Int unitStateOf(cLevelObject* _object) {
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit ? unit->getUnitState() : 0;
}

// Unless forced, an object being upgraded stays, and so does a built one unless any level goes.
Bool staysOnPoint(cLevelObject* _object, Bool _any_level, Bool _force) {
    // Force is tested first and overrides both the state and the level, which is how starting one
    // building clears the other's proposal.
    if (_force) return false;
    // A nonzero state keeps the object even when any level may go. An idle object of level 1 stays
    // for _any_level false and goes for true; an idle one of level 0 goes in both cases.
    return unitStateOf(_object) != 0 || (!_any_level && upgradeLevelOf(_object) != 0);
}

} // namespace

// ---- road plan --------------------------------------------------------------------------------------

void cWayPoint::setRoadPlan(cRoadPlan* _plan) {
    guard("void cWayPoint::setRoadPlan(cRoadPlan* _plan)", [&] {
        // Setting the plan already held must end here, or the delete below would free it and the
        // member would be left pointing at freed memory.
        if (m_roadPlan == _plan) return;
        // The point owns its plan, so the old one is freed when another takes its place; null
        // simply drops it. Nothing is hidden here, unlike in deleteRoadPlan().
        delete m_roadPlan;
        m_roadPlan = _plan;
    });
}

void cWayPoint::deleteRoadPlan() {
    guard("void cWayPoint::deleteRoadPlan()", [&] {
        if (cRoadPlan* plan = m_roadPlan) {
            // The member is cleared before the plan is hidden and freed, so code reached from
            // hide() finds no plan at this point.
            m_roadPlan = nullptr;
            plan->hide();
            delete plan;
        }
        // The price and the mouse binding are cleared even when there was no plan, because
        // hovered() can bind the mouse although no plan was made.
        hideRoadPrice();
        if (m_mouseMoveBound)
            if (cInput* input = cInput::instance()) input->unbindMouse(&cWayPoint::mouseMove, this);
        m_mouseMoveBound = false;
    });
}

void cWayPoint::updateRoadPlan() {
    guard("void cWayPoint::updateRoadPlan()", [&] {
        cRoadPlan* plan = m_roadPlan;
        if (!plan) return;
        updateRoadPlanPrice();
        // A committed plan stays allowed whatever canBeBuilt() now says; one not committed follows
        // canBeBuilt() at each update.
        plan->setAllowed(plan->isCommitted() || plan->canBeBuilt());
    });
}

void cWayPoint::hideRoadPrice() {
    guard("void cWayPoint::hideRoadPrice()", [&] {
        // The flag is cleared even without a price view, and from then on mouseMove() leaves the
        // position alone.
        m_priceShown = false;
        if (cUpgradePrice* price = m_roadPrice.get(); price && price->getVisible()) price->hide();
    });
}

cUpgradePrice* cWayPoint::getRoadPrice() const { return m_roadPrice.get(); }

// ---- input: the road plan proposed and priced, hover and click, idols and catapults, damage ---------

Bool cWayPoint::proposeRoadPlan(Int _from) {
    return guard("Bool cWayPoint::proposeRoadPlan(Int _from)", [&] {
        // A plan already held is kept whatever _from is, and true tells hovered() that there is
        // something to show.
        if (m_roadPlan) return true;
        // A road cannot run from the point to itself. hovered() passes -1 when no road is being
        // dragged.
        if (_from == m_index) return false;
        cTacticMap* map = cTacticMap::instance();
        if (!map) return false;
        cRoadPlan* plan = map->getRoadPlan(m_index, _from);
        if (!plan) return false;
        // From here the point owns the plan, until setRoadPlan() or deleteRoadPlan() frees it or
        // processRoadPlan() turns it into build goals.
        m_roadPlan = plan;
        plan->setAllowed(map->getGlobalCargo(false) >= plan->getPrice());
        plan->show();
        showRoadPrice();
        return true;
    });
}

void cWayPoint::showRoadPrice() {
    guard("void cWayPoint::showRoadPrice()", [&] {
        cUpgradePrice* price = m_roadPrice.get();
        if (!m_roadPlan || !price) return;
        // The numbers and the position are set before show(), so the price does not appear with
        // old values or at an old place.
        updateRoadPlanPrice();
        m_priceShown = true;
        updatePricePosition(UI::getCursorPosition());
        price->show();
    });
}

void cWayPoint::updateRoadPlanPrice() {
    guard("void cWayPoint::updateRoadPlanPrice()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!m_roadPlan || !map) return;
        updateRoadPlanPrice(m_roadPlan->getPrice(), map->getGlobalCargo(false));
    });
}

void cWayPoint::updateRoadPlanPrice(const sResourceCargo& _price, const sResourceCargo& _cargo) {
    guard("void cWayPoint::updateRoadPlanPrice(const sResourceCargo& _price, const sResourceCargo& _cargo)", [&] {
        cUpgradePrice* price = m_roadPrice.get();
        if (!price) return;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            // Price and available amount are set for each resource type first, and the view is
            // refreshed once after the loop.
            price->setPrice(type, _price[type]);
            price->setAvailable(type, _cargo[type]);
        }
        price->updateView();
    });
}

void cWayPoint::updatePricePosition(const Vector2& _position) {
    guard("void cWayPoint::updatePricePosition(const Vector2& _position)", [&] {
        if (cUpgradePrice* price = m_roadPrice.get()) price->setSmartPosition(_position);
    });
}

void cWayPoint::mouseMove(eControl _axis, Long _delta, cView* _view) {
    guard("void cWayPoint::mouseMove(eControl _axis, Long _delta, cView* _view)", [&] {
        (void)_axis;
        (void)_delta;
        // The point comes from the view handed over with the event; for a view of another class
        // the cast gives null and the move is ignored.
        auto* point = dynamic_cast<cWayPoint*>(_view);
        if (point && point->m_priceShown) point->updatePricePosition(UI::getCursorPosition());
    });
}

void cWayPoint::bindMouseMove() {
    // One binding at a time: hovering again before deleteRoadPlan() must not add a second one,
    // since that method unbinds just once.
    if (m_mouseMoveBound) return;
    if (cInput* input = cInput::instance()) {
        input->bindMouse(&cWayPoint::mouseMove, this);
        // The flag is set only after a real binding, so if there was no input object the next
        // hover tries again.
        m_mouseMoveBound = true;
    }
}

void cWayPoint::processRoadPlan() {
    guard("void cWayPoint::processRoadPlan()", [&] {
        cRoadPlan* plan = m_roadPlan;
        if (!plan) return;
        if (plan->canBeBuilt()) {
            // The tiles live on as the level's roads under construction: the plan goes without
            // hiding them.
            m_roadPlan = nullptr;
            // With the member already null, this is the plan's one owner: it frees the plan on
            // return, also when createBuildGoals() throws.
            std::unique_ptr<cRoadPlan> owned(plan);
            owned->createBuildGoals();
            // The mouse stays bound, but with the price flag cleared mouseMove() does nothing
            // until deleteRoadPlan() unbinds it.
            hideRoadPrice();
            return;
        }
        // A man building a road or a fence rising here: the refusal is not the player's doing.
        if (m_buildingRoad || m_fenceBuilding) return;
        // The first refusal makes this 1 and brings only the panel's reaction; from 2 on, a point
        // for which isFree() is false also asks for the tip.
        ++m_failedPlanClicks;
        if (m_failedPlanClicks >= 2 && !isFree())
            if (cTutorialManager* tutorial = cTutorialManager::instance()) {
                const Vector2 offset(0, 0);
                tutorial->checkAndShow(REFUSED_PLAN_TIP, ARROW_TIP, this, true, &offset, 0);
            }
        cTacticMap* map = cTacticMap::instance();
        // The refused plan is kept, so its price can still be read here and the player can click
        // it again.
        if (cControlPanel* panel = map ? map->getControlPanel() : nullptr) panel->wrongAction(plan->getPrice(), 1);
    });
}

void cWayPoint::hovered() {
    guard("void cWayPoint::hovered()", [&] {
        cTacticMap* map = cTacticMap::instance();
        // In target mode the hover is dropped whole: neither a plan nor the base class's reaction
        // follows.
        if (map && map->getTargetMode()) return;
        cDraggedRoad* road = map ? map->getDraggedRoad() : nullptr;
        // Over another point the dragged road gives way to the plan from its start point to here.
        // Over its own start point neither branch runs and just the base hover follows.
        if (road && road->getStartPoint() != m_index) {
            road->hide();
            // The result is not looked at, so the mouse is bound and the base hover runs even if
            // no plan could be made. Without a dragged road, a failed proposal ends the hover
            // instead.
            proposeRoadPlan(road->getStartPoint());
            bindMouseMove();
        } else if (!road && !isPlayerConnected()) {
            if (!proposeRoadPlan(-1)) return;
            bindMouseMove();
        }
        cFieldObject<cLevelObject>::hovered();
    });
}

void cWayPoint::unhovered() {
    guard("void cWayPoint::unhovered()", [&] {
        // The base class is told first, ahead of the target mode test, so the end of the hover
        // reaches it in target mode too.
        cFieldObject<cLevelObject>::unhovered();
        cTacticMap* map = cTacticMap::instance();
        if (map && map->getTargetMode()) return;
        // This brings back the dragged road that hovered() hid in favour of the plan.
        if (cDraggedRoad* road = map ? map->getDraggedRoad() : nullptr) road->show();
        deleteRoadPlan();
        if (auto* catapult = dynamic_cast<cPlayerCatapult*>(getCatapult())) catapult->hideDamageArea();
    });
}

void cWayPoint::clicked() {
    guard("void cWayPoint::clicked()", [&] {
        // The plan is tested before processRoadPlan() can clear it, so a click that starts
        // building still reaches the base class.
        if (m_roadPlan) cFieldObject<cLevelObject>::clicked();
        if (cTutorialManager* tutorial = cTutorialManager::instance(); tutorial && tutorial->isPointedNowAt(this))
            tutorial->stopCurrentTip();
        cTacticMap* map = cTacticMap::instance();
        // A release that ends a drag is the map's to handle.
        if (!map || !map->getDraggedRoad()) processRoadPlan();
    });
}

Bool cWayPoint::isIdolAllowed() {
    return guard("Bool cWayPoint::isIdolAllowed()", [&] {
        sPointInfo* point = getPoint();
        if (!m_idolAllowed || !point) return false;
        if (m_playerGates || m_enemyGates || m_playerBridgeEnd || m_enemyBridgeEnd) return false;
        cLevelObject* catapult = getCatapult();
        // A player catapult at level 0 is a mere proposal and does not stand in the way. One at
        // level 1, one without levels (-1) or a catapult of another type does.
        if (catapult && (catapult->getType() != OT_PLAYER_CATAPULT || unitLevel(catapult) != 0)) return false;
        // The point's building may be that proposed catapult itself, so only a different building
        // refuses the idol.
        if (point->building && point->building != catapult) return false;
        return isPlayerConnected() && !getIdol();
    });
}

Bool cWayPoint::isCatapultAllowed() {
    return guard("Bool cWayPoint::isCatapultAllowed()", [&] {
        sPointInfo* point = getPoint();
        if (!m_catapultAllowed || !point) return false;
        if (m_playerGates || m_enemyGates || m_playerBridgeEnd || m_enemyBridgeEnd) return false;
        cLevelObject* idol = getIdol();
        // An idol at level 0 may stay beside the new proposal; startCatapultBuilding() clears it
        // once the catapult is really ordered.
        if (idol && unitLevel(idol) != 0) return false;
        if (point->building && point->building != idol) return false;
        return isPlayerConnected() && !getCatapult();
    });
}

cLevelObject* cWayPoint::proposeBuilding(Int _type) {
    return guard("cLevelObject* cWayPoint::proposeBuilding(Int _type)", [&]() -> cLevelObject* {
        cTacticMap* map = cTacticMap::instance();
        sPointInfo* point = getPoint();
        if (!map || !point) return nullptr;
        auto* building = dynamic_cast<cUpgradableBuilding*>(cLevelObject::create(_type, map));
        if (!building) throw "cWayPoint::proposeBuilding(): the factory made no upgradable building";
        // The list of points under the building becomes exactly this one point, whatever it held
        // before.
        building->getUnderPoints().assign(1, m_index);
        building->initUnderWayPoint(m_index);
        building->setMapPosition(point->Pos);
        building->setConnections(isPlayerConnected(), isEnemyConnected());
        // Affordability is judged once, at the moment of the proposal, and handed to idols and
        // catapults; other buildings do not get it.
        const Bool affordable = map->getGlobalCargo(false) >= *building->getNeededCargo();
        if (auto* idol = dynamic_cast<cIdol*>(building)) idol->setAffordable(affordable);
        if (auto* catapult = dynamic_cast<cCatapult*>(building)) catapult->setAffordable(affordable);
        // The way point stands where the scrolled map shows its point.
        building->setPosition(getPosition());
        building->setInitState();
        building->updateView(false);
        building->show();
        return building;
    });
}

void cWayPoint::proposeIdol() {
    guard("void cWayPoint::proposeIdol()", [&] {
        if (!isIdolAllowed()) return;
        // If proposeBuilding() returns null, for want of a map or of point data, the point simply
        // has no idol and the view is still refreshed.
        m_idol = proposeBuilding(OT_IDOL);
        updateView(false);
    });
}

void cWayPoint::proposeCatapult() {
    guard("void cWayPoint::proposeCatapult()", [&] {
        if (!isCatapultAllowed()) return;
        m_catapult = proposeBuilding(OT_PLAYER_CATAPULT);
        updateView(false);
    });
}

void cWayPoint::startIdolBuilding() {
    guard("void cWayPoint::startIdolBuilding()", [&] {
        auto* idol = dynamic_cast<cUpgradableUnit*>(getIdol());
        // One already under way is not ordered twice.
        if (!idol || idol->getUnitState() != 0) return;
        // The rival proposal goes only after the idol has passed its checks, so an order that is
        // turned down removes nothing. With _any_level false it leaves as a phantom, and force
        // skips the level test.
        deleteCatapult(false, true);
        idol->createUpgradeGoals();
        hideRoadPrice();
        hide();
    });
}

void cWayPoint::startCatapultBuilding() {
    guard("void cWayPoint::startCatapultBuilding()", [&] {
        auto* catapult = dynamic_cast<cUpgradableUnit*>(getCatapult());
        if (!catapult || catapult->getUnitState() != 0) return;
        deleteIdol(false, true);
        catapult->createUpgradeGoals();
        hideRoadPrice();
        hide();
    });
}

void cWayPoint::damage() {
    guard("void cWayPoint::damage()", [&] {
        aTarget::damage();
        cTacticMap* map = cTacticMap::instance();
        sPointInfo* point = getPoint();
        if (!map || !point) return;
        // What is damaged may go at once and change the point's arcs: the victims are named first.
        cViewHandle<cLevelObject> building(dynamic_cast<cUpgradableBuilding*>(point->building));
        std::vector<cViewHandle<cLevelObject>> fences;
        for (const auto& [neighbour, arc] : point->getArcs())
            if (arc.type == ARC_PLAYER_FENCE)
                if (cFence* fence = map->findFenceByPoints(m_index, neighbour, false)) fences.emplace_back(fence);
        // The handle is read again at the moment of use and tested for null, in case the building
        // went after it was named.
        if (auto* upgradable = dynamic_cast<cUpgradableBuilding*>(building.get())) upgradable->damage();
        for (const cViewHandle<cLevelObject>& handle : fences)
            if (auto* fence = dynamic_cast<cFence*>(handle.get())) fence->damage();
        // Only the player's roads are asked for, so an enemy road at the point never keeps the loop
        // turning; the rounds are bounded by the roads there were, in case one is not removed.
        const Int index = m_index;
        // With 3 roads in storage the loop can run 4 times: 3 to delete and one that finds nothing
        // and ends it.
        Int rounds = static_cast<Int>(cStorage<cRoad, 0>::storage().size());
        while (rounds-- >= 0) {
            Bool deleted = false;
            // Both orders of the ends are tried in each round, as a road may have this point as
            // its first end or its second.
            if (map->isRoadBetween(index, -1, true)) {
                map->deleteRoad(index, -1, false, false);
                deleted = true;
            }
            if (map->isRoadBetween(-1, index, true)) {
                map->deleteRoad(-1, index, false, false);
                deleted = true;
            }
            if (!deleted) break;
        }
        map->updateView(false);
    });
}

// ---- proposals ------------------------------------------------------------------------------------

Bool cWayPoint::hasProposedIdol() {
    cLevelObject* idol = getIdol();
    return idol && upgradeLevelOf(idol) == 0;
}

Bool cWayPoint::hasProposedCatapult() {
    cLevelObject* catapult = getCatapult();
    return catapult && upgradeLevelOf(catapult) == 0;
}

Bool cWayPoint::deleteIdol(Bool _destroy, Bool _force) {
    return guard("Bool cWayPoint::deleteIdol(Bool _destroy, Bool _force)", [&] {
        cLevelObject* idol = getIdol();
        // _destroy doubles as the any-level flag: true can take away a built idle idol, false
        // takes away only a proposal unless forced.
        if (!idol || staysOnPoint(idol, _destroy, _force)) return false;
        // The reference is dropped before the idol is destroyed, so m_idol no longer names it
        // while it goes; the local pointer carries on.
        m_idol.reset();
        if (_destroy) {
            if (auto* target = dynamic_cast<aTarget*>(idol)) target->destroyMe();
        } else if (auto* phantom = dynamic_cast<cIdol*>(idol)) {
            phantom->destroyPhantom();
        }
        hideRoadPrice();
        updateView(false);
        return true;
    });
}

Bool cWayPoint::deleteCatapult(Bool _any_level, Bool _force) {
    return guard("Bool cWayPoint::deleteCatapult(Bool _any_level, Bool _force)", [&] {
        cLevelObject* catapult = getCatapult();
        if (!catapult || staysOnPoint(catapult, _any_level, _force)) return false;
        m_catapult.reset();
        // The flag that lets a built catapult go also picks how it leaves: through destroyMe() for
        // true, as a phantom for false.
        if (_any_level) {
            if (auto* target = dynamic_cast<aTarget*>(catapult)) target->destroyMe();
        } else if (auto* phantom = dynamic_cast<cCatapult*>(catapult)) {
            phantom->destroyPhantom();
        }
        hideRoadPrice();
        updateView(false);
        return true;
    });
}
