// The damaged road: whether it can be used, its repair plan proposed on hover and ordered on click,
// its looks and its tooltip records.
#include "game/roads/DamagedRoad.h"

#include "engine/core/Guard.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bridge.h"
#include "game/interface/ControlPanel.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/RoadPlan.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"

#include <cmath>
#include <cstddef>

using namespace Engine;

namespace {

// The tutorial's pointer mode of an arrow.
constexpr Int ARROW_TIP = 1;
// Ends closer than this make no arc to stretch along.
constexpr Float kMinLength = 0.0001f;

// An enemy catapult or a bunker stands on the point.
Bool enemyBuildingOn(const sPointInfo& _point) {
    cLevelObject* building = _point.building;
    if (!building) return false;
    const Int type = building->getType();
    return type == OT_ENEMY_CATAPULT || type == OT_BUNKER;
}

} // namespace

cDamagedRoad::cDamagedRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) {}

// Only the plan's list goes: its segments are the level's views, which the level clears.
cDamagedRoad::~cDamagedRoad() noexcept = default;

// ---- usable or not ------------------------------------------------------------------------------------

Bool cDamagedRoad::hasEnemyObstacles(sPointInfo& _a, sPointInfo& _b) {
    return guard("static Bool cDamagedRoad::hasEnemyObstacles(sPointInfo& _a, sPointInfo& _b)", [&] {
        for (sPointInfo* point : {&_a, &_b})
            if (point->wayPoint && point->wayPoint->hasFenceArc(false, true)) return true;
        return enemyBuildingOn(_a) || enemyBuildingOn(_b);
    });
}

Bool cDamagedRoad::isPlayerConnected() {
    return guard("Bool cDamagedRoad::isPlayerConnected()", [&] {
        sPointInfo* a = cUtils::findPoint(getPoint1());
        sPointInfo* b = cUtils::findPoint(getPoint2());
        if (!a || !b || hasEnemyObstacles(*a, *b)) return false;
        if (a->playerConnected && b->playerConnected)
            return a->getArcType(getPoint2()) == ARC_OPEN_LAND || b->getArcType(getPoint1()) == ARC_OPEN_LAND;
        return a->playerConnected || b->playerConnected;
    });
}

void cDamagedRoad::updateBuildingState() {
    guard("void cDamagedRoad::updateBuildingState()", [&] {
        const sPointInfo* a = cUtils::findPoint(getPoint1());
        const sPointInfo* b = cUtils::findPoint(getPoint2());
        if (!a || !b || !(a->playerConnected || b->playerConnected)) return;
        if (!cUtils::isRoadInProgress(getPoint1(), getPoint2())) m_ordered = false;
    });
}

// ---- the repair plan ----------------------------------------------------------------------------------

Bool cDamagedRoad::createRoadPlan() {
    return guard("Bool cDamagedRoad::createRoadPlan()", [&] {
        cTacticMap* map = cTacticMap::instance();
        sPointInfo* a = cUtils::findPoint(getPoint1());
        sPointInfo* b = cUtils::findPoint(getPoint2());
        if (!map || !a || !b || hasEnemyObstacles(*a, *b)) return false;
        // The plan's path runs from the far end to the end on the network.
        const cRoadPlan::PATH_HOLDER path = a->playerConnected ? cRoadPlan::PATH_HOLDER{getPoint2(), getPoint1()}
                                                               : cRoadPlan::PATH_HOLDER{getPoint1(), getPoint2()};
        m_repairPlan = std::make_unique<cRoadPlan>(path, map->getRoadCost(), map->getRoadBuildingSpeed());
        return true;
    });
}

void cDamagedRoad::deleteRoadPlan() {
    guard("void cDamagedRoad::deleteRoadPlan()", [&] {
        if (!m_repairPlan) return;
        std::unique_ptr<cRoadPlan> plan = std::move(m_repairPlan);
        plan->hide();
    });
}

Bool cDamagedRoad::repairAffordable() {
    cTacticMap* map = cTacticMap::instance();
    return map && map->getGlobalCargo(false) >= map->getRoadCost();
}

// ---- the view -----------------------------------------------------------------------------------------

void cDamagedRoad::updateView(Bool _hide) {
    guard("void cDamagedRoad::updateView(Bool _hide)", [&] {
        cRoad::updateView(_hide);
        // Usable, and its arc neither under construction nor an enemy road; decided once, so that a
        // refresh does not activate the object only to deactivate it again.
        const Int p0 = getPoint1(), p1 = getPoint2();
        const Bool usable =
            isPlayerConnected() && !cUtils::isRoadInProgress(p0, p1) && !cUtils::isArcOfType2Between(p0, p1);
        if (usable)
            enable();
        else
            disable();
        updateBuildingState();
        setUseStatePictures(!m_ordered);
        // The look is refreshed; a road the base hid (ends unset or equal) stays hidden.
        cLevelObject::updateView(_hide || !getVisible());
        if (m_repairPlan) m_repairPlan->setAllowed(repairAffordable());
    });
}

void cDamagedRoad::createTiles(const Vector2& _from, const Vector2& _to, const DXColor& _color, Bool _flip) {
    guard("void cDamagedRoad::createTiles(const Vector2& _from, const Vector2& _to, const DXColor& _color, Bool _flip)",
        [&] {
            const cProgressFloat* prototype = getTilePrototype();
            const Float height = prototype ? prototype->getSize().y : getSize().y;
            Vector2 d(_to.x - _from.x, _to.y - _from.y);
            if (_flip) d = Vector2(-d.x, -d.y);
            const Float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (!(length >= kMinLength)) return;
            const Vector2 u(d.x / length, d.y / length);
            const Vector2 centre = toView(Vector2(_from.x + u.x * length / 2, _from.y + u.y * length / 2));
            setUpRoadBase(centre, Vector2(length, height), cUtils::getDegreeAngle(u));
            cRoad::createTiles(_from, _to, _color, _flip);
        });
}

void cDamagedRoad::setStatePicture(eButtonState _state) {
    guard("void cDamagedRoad::setStatePicture(eButtonState _state)", [&] { cLevelObject::setStatePicture(_state); });
}

// ---- the mouse ----------------------------------------------------------------------------------------

Bool cDamagedRoad::pointInRect(const Vector2& _point) {
    return guard("Bool cDamagedRoad::pointInRect(const Vector2& _point)", [&] {
        if (!cRoad::pointInRect(_point)) return false;
        cTacticMap* map = cTacticMap::instance();
        return !map || map->getPointByPosition(_point) == -1;
    });
}

void cDamagedRoad::hovered() {
    guard("void cDamagedRoad::hovered()", [&] {
        cRoad::hovered();
        if (m_repairPlan || !createRoadPlan()) return;
        m_repairPlan->setAllowed(repairAffordable());
        m_repairPlan->show();
    });
}

void cDamagedRoad::unhovered() {
    guard("void cDamagedRoad::unhovered()", [&] {
        cRoad::unhovered();
        if (m_repairPlan && !m_ordered) deleteRoadPlan();
    });
}

void cDamagedRoad::clicked() {
    guard("void cDamagedRoad::clicked()", [&] {
        cRoad::clicked();
        // While a repair is pending its arc is under construction: a new plan would only hold a
        // stray preview segment there.
        if (!m_repairPlan && (m_ordered || !createRoadPlan())) return;
        if (m_repairPlan->canBeBuilt()) {
            if (m_ordered) return;
            // The segment now belongs to the level; the plan's list goes without hiding it.
            std::unique_ptr<cRoadPlan> plan = std::move(m_repairPlan);
            plan->createBuildGoals();
            m_ordered = true;
            updateView(false);
            return;
        }
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        if (cControlPanel* panel = map->getControlPanel()) panel->wrongAction(m_repairPlan->getPrice(), 1);
        // The tip's arrow is shown with the map's drag mode off. A press on the map had turned it
        // on and its release turns it off again; a click that comes after the release (press and
        // release in one frame) must not leave the map following the cursor.
        const Bool dragging = map->isMapDrag();
        map->setDragMode(false);
        // The tip points at the level's bridge; a level without one has nothing to point at.
        cTutorialManager* tutorial = cTutorialManager::instance();
        if (cBridge* bridge = map->getBridgeBuilding(); tutorial && bridge) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(REPAIR_REFUSED_TIP, ARROW_TIP, bridge, true, &offset, 0);
        }
        map->setDragMode(dragging);
    });
}

// ---- the tooltip --------------------------------------------------------------------------------------

void cDamagedRoad::updateInfoTipCargo(sInfoTipData& _data) {
    guard("void cDamagedRoad::updateInfoTipCargo(sInfoTipData& _data)", [&] { _data.text = u" "; });
}

void cDamagedRoad::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cDamagedRoad::updateInfoTipPrice(sInfoTipData& _data)", [&] {
        _data.men = 0;
        if (!m_repairPlan) {
            _data.amounts.fill(0);
            _data.useLevelStock = false;
            _data.text = u" ";
            return;
        }
        const sResourceCargo price = m_repairPlan->getPrice();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type)
            _data.amounts[static_cast<std::size_t>(type)] = price[type];
        _data.useLevelStock = true;
        _data.text = cGameStrings::text("build");
    });
}

// ---- leaving the level --------------------------------------------------------------------------------

void cDamagedRoad::destroyMe() {
    guard("void cDamagedRoad::destroyMe()", [&] {
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}
