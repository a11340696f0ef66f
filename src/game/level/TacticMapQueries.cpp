// The level screen's queries: roads and fences between points, the objects at a point, the
// providers nearest a point, the level's stock, the closest fence and bridge points, road plans.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/MarketTask.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Fence.h"
#include "game/roads/FencePlan.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/RoadPlan.h"

#include <algorithm>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// The storage buildings: the start point, the warehouse and the four mills.
Bool isProviderType(Int _type) { return _type >= OT_START_POINT && _type <= OT_FOOD_MILL; }

// The (p1, p2) query matches the ends (a, b): both in either order, or with -1 in one place the
// other end in its own place only.
Bool endsMatch(Int _p1, Int _p2, Int _a, Int _b) {
    // With -1 as the first point, a search for (-1, 7) finds a road stored as (3, 7) but not one
    // stored as (7, 3), since the known end is compared only in its own place. With both points
    // given, (3, 7) and (7, 3) are the same road.
    if (_p1 == -1) return _b == _p2;
    if (_p2 == -1) return _a == _p1;
    return (_a == _p1 && _b == _p2) || (_a == _p2 && _b == _p1);
}

// No wildcard here: -1 is compared like any other index, so it matches only an object that really
// holds -1 at an end.
Bool sameEnds(Int _p1, Int _p2, Int _a, Int _b) { return (_a == _p1 && _b == _p2) || (_a == _p2 && _b == _p1); }

// A proposed idol or catapult: one still at level 0.
cLevelObject* proposed(cLevelObject* _object) {
    // The cast gives null for a null argument, so getLevelObject may pass a way point's catapult
    // or idol without testing it first. An object at level 1 or above also gives null.
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit && unit->getUpgradeLevel() == 0 ? _object : nullptr;
}

// Walks the whole storage of T and returns the first object whose two ends satisfy the match
// function, or null. The match function decides whether -1 has a special meaning, so the choice
// between endsMatch and sameEnds changes what callers may pass.
template <class T>
T* findByEnds(Int _p1, Int _p2, Bool (*_match)(Int, Int, Int, Int)) {
    for (const auto& [serial, object] : cStorage<T, 0>::storage()) {
        (void)serial;
        if (_match(_p1, _p2, object->getPoint1(), object->getPoint2())) return object;
    }
    return nullptr;
}

// The end point of the plan that the man reaches most cheaply, the lower index on ties.
template <class POINTS, class COST>
Int closestOf(const POINTS& _points, COST&& _cost) {
    Int best = -1;
    // This start value is also the cost the callers report for an unreachable point. Because the
    // comparison below is strict, such a point is never chosen, and the result stays -1 when the
    // list is empty or no point can be reached.
    Float bestCost = 100000.0f;
    for (const Int point : _points) {
        const Float cost = _cost(point);
        // A tie keeps the earlier point: costs 12, 8, 8 give the second one. The lower index
        // therefore wins only while the points come in ascending order.
        if (cost < bestCost) {
            best = point;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace

// ---- queries ---------------------------------------------------------------------------------------

Float cTacticMap::friendlyPathCost(const cMan* _man, Int _src, Int _dst) {
    PATH_HOLDER path;
    // A search that succeeds with an empty path counts as unreachable too. The value must stay no
    // lower than the starting best cost in closestOf and getClosestWarehouse, or unreachable
    // places could be chosen.
    if (!getBestPathByRoads(_man, _src, _dst, path, true, true, false) || path.empty()) return 100000.0f;
    return getPathLength(path);
}

Bool cTacticMap::isRoadBetween(Int _p1, Int _p2, Bool _player_only) {
    return guard("Bool cTacticMap::isRoadBetween(Int _p1, Int _p2, Bool _player_only)", [&]() -> Bool {
        // Two points under the same building count as joined without any road object. The index
        // test comes first because callers may pass -1, and the null test keeps two points without
        // a building from looking like a shared one.
        if (m_graph.isPoint(_p1) && m_graph.isPoint(_p2)) {
            const cLevelObject* building = m_graph.getPoint(_p1).building;
            if (building && building == m_graph.getPoint(_p2).building) return true;
        }
        // endsMatch lets a caller leave one end open with -1, which the fence query below does not
        // allow.
        if (findByEnds<cRoad>(_p1, _p2, &endsMatch)) return true;
        return !_player_only && findByEnds<cRoadEnemy>(_p1, _p2, &endsMatch);
    });
}

Bool cTacticMap::isFenceBetween(Int _p1, Int _p2, Bool _player_only) {
    return guard("Bool cTacticMap::isFenceBetween(Int _p1, Int _p2, Bool _player_only)", [&]() -> Bool {
        // Both ends must be given, in either order. Enemy fences are looked at only when no player
        // fence fits and the caller did not ask for the player's alone.
        if (findByEnds<cPlayerFence>(_p1, _p2, &sameEnds)) return true;
        return !_player_only && findByEnds<cEnemyFence>(_p1, _p2, &sameEnds);
    });
}

cRoad* cTacticMap::findRoadByPoints(Int _p1, Int _p2, Bool _enemy) {
    return guard("cRoad* cTacticMap::findRoadByPoints(Int _p1, Int _p2, Bool _enemy)", [&]() -> cRoad* {
        // The flag selects one storage and the other is not tried. A shared building does not
        // count here, so isRoadBetween can be true for a pair for which this returns null.
        if (_enemy) return findByEnds<cRoadEnemy>(_p1, _p2, &sameEnds);
        return findByEnds<cRoad>(_p1, _p2, &sameEnds);
    });
}

cFence* cTacticMap::findFenceByPoints(Int _p1, Int _p2, Bool _enemy) {
    return guard("cFence* cTacticMap::findFenceByPoints(Int _p1, Int _p2, Bool _enemy)", [&]() -> cFence* {
        // The open second end works for player fences only; an enemy search with -1 goes through
        // sameEnds and compares it literally.
        if (_enemy) return findByEnds<cEnemyFence>(_p1, _p2, &sameEnds);
        // Any player fence with the first point at either end.
        const auto eitherEnd = [](Int _q1, Int _q2, Int _a, Int _b) -> Bool {
            // For example, (5, -1) fits a fence (2, 5) as well as (5, 9), while (5, 9) fits only a
            // fence with exactly those two ends.
            return _q2 == -1 ? (_a == _q1 || _b == _q1) : sameEnds(_q1, _q2, _a, _b);
        };
        return findByEnds<cPlayerFence>(_p1, _p2, +eitherEnd);
    });
}

cBuilding* cTacticMap::getPointObjects(Int _point, cWayPoint** _way_point) {
    // Cleared before the index test, so a caller that passes a bad index reads null and not an old
    // pointer.
    if (_way_point) *_way_point = nullptr;
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    if (_way_point) *_way_point = point.wayPoint;
    // Null when the object at the point is not a cBuilding, though the way point may still have
    // been handed out.
    return dynamic_cast<cBuilding*>(point.building);
}

cLevelObject* cTacticMap::getLevelObject(Int _point) {
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    // A building hides whatever the way point holds. Without one, a catapult at level 0 goes
    // before an idol at level 0; at higher levels neither is returned.
    if (point.building) return point.building;
    const cWayPoint* wayPoint = point.wayPoint;
    if (!wayPoint) return nullptr;
    if (cLevelObject* catapult = proposed(wayPoint->getCatapult())) return catapult;
    return proposed(wayPoint->getIdol());
}

cArrangementUnit* cTacticMap::getArrangementUnit(Int _point) {
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    // An object of another kind at the point does not end the search: the way point is returned
    // instead, and it may be null.
    if (auto* unit = dynamic_cast<cArrangementUnit*>(point.building)) return unit;
    return point.wayPoint;
}

cBridge* cTacticMap::getBridgeBuilding() {
    for (const auto& [serial, building] : m_buildings) {
        (void)serial;
        if (building->getType() == OT_BRIDGE) return dynamic_cast<cBridge*>(building);
    }
    return nullptr;
}

Int cTacticMap::getPointByPosition(const Vector2& _pos) {
    return guard("Int cTacticMap::getPointByPosition(const Vector2& _pos)", [&]() -> Int {
        // Buildings are tested before way points, so where their rectangles overlap the building's
        // under point is the answer.
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (building->pointInRect(_pos)) return building->getUnderPointIndex();
        }
        for (const auto& [serial, point] : cStorage<cWayPoint, 0>::storage()) {
            (void)serial;
            if (point->pointInRect(_pos)) return point->getIndex();
        }
        return -1;
    });
}

void cTacticMap::getSortedResourceProviders(std::vector<cBuilding*>& _buildings, Int _src_point) {
    guard("void cTacticMap::getSortedResourceProviders(std::vector<cBuilding*>& _buildings, Int _src_point)", [&] {
        // Results are appended. Entries already in the vector keep their places in front, and only
        // those from this index on are sorted.
        const std::size_t first = _buildings.size();
        PATH_HOLDER path;
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (!isProviderType(building->getType()) || !building->isPlayerConnected()) continue;
            const Int point = building->getUnderPointIndex();
            if (!getBestPathByRoads(nullptr, _src_point, point, path, true, true, false) || path.empty()) continue;
            // The distance is kept in the building itself and overwritten by the next call that
            // reaches it, so it holds only for the latest source point.
            building->setDistance(getPathLength(path));
            _buildings.push_back(building);
        }
        // consumeGlobalResources takes goods in this order, so the nearest store pays first.
        // Stores at equal distance keep their order from m_buildings.
        std::stable_sort(_buildings.begin() + static_cast<std::ptrdiff_t>(first), _buildings.end(),
                         [](cBuilding* _a, cBuilding* _b) { return _a->getDistance() < _b->getDistance(); });
    });
}

cBuilding* cTacticMap::getClosestWarehouse(cMan* _man, Int _src, Bool _need_free_space) {
    return guard("cBuilding* cTacticMap::getClosestWarehouse(cMan* _man, Int _src, Bool _need_free_space)",
                 [&]() -> cBuilding* {
                     cBuilding* best = nullptr;
                     Float bestCost = 100000.0f;
                     for (const auto& [serial, building] : m_buildings) {
                         (void)serial;
                         const Int type = building->getType();
                         // Narrower than isProviderType: the mills are left out.
                         if (type != OT_START_POINT && type != OT_WAREHOUSE) continue;
                         if (!building->isPlayerConnected()) continue;
                         // The cheap tests come before the path search, which runs once for each
                         // building that is left.
                         if (_need_free_space && !building->hasFreeSpace()) continue;
                         const Float cost = friendlyPathCost(_man, _src, building->getUnderPointIndex());
                         if (cost < bestCost) {
                             best = building;
                             bestCost = cost;
                         }
                     }
                     return best;
                 });
}

sResourceCargo cTacticMap::getGlobalCargo(Bool _force) {
    return guard("sResourceCargo cTacticMap::getGlobalCargo(Bool _force)", [&]() -> sResourceCargo {
        // Without force, the answer is the sum stored by the last forced count, so changes to the
        // stores since then do not show.
        if (!_force) return m_globalCargo;
        sResourceCargo cargo;
        Int capacity = 0;
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (!isProviderType(building->getType()) || !building->isPlayerConnected()) continue;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) cargo[type] += building->getCargo()[type];
            capacity += building->getCapacity();
        }
        std::vector<cMan*> loading;
        getLoadingMen(loading);
        // Goods held by the loading men count as stock, and consumeGlobalResources can draw on
        // them as well. They add nothing to the capacity.
        for (cMan* man : loading)
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) cargo[type] += man->getCargo()[type];
        // Stock and capacity are stored together so that both describe the same set of connected
        // buildings.
        m_globalCargo = cargo;
        m_totalCapacity = capacity;
        return m_globalCargo;
    });
}

sResourceCargo cTacticMap::getGlobalCargo(Bool _force) const {
    (void)_force;
    // A const call cannot renew the stored sum, so even with force set it returns the last one
    // counted.
    return m_globalCargo;
}

Int cTacticMap::findClosestFencePoint(cMan* _man, Int _src, cFence* _fence, Bool _is_for_player) {
    return guard("Int cTacticMap::findClosestFencePoint(cMan* _man, Int _src, cFence* _fence, Bool _is_for_player)",
                 [&]() -> Int {
                     if (!_fence) return -1;
                     // The plan lives for this call only.
                     const cFencePlan plan(_fence);
                     PATH_HOLDER path;
                     return closestOf(plan.getPoints(), [&](Int _point) {
                         // friendlyPathCost is not used here because it always searches with the
                         // first flag true, while this search passes on the caller's
                         // _is_for_player.
                         if (!getBestPathByRoads(_man, _src, _point, path, _is_for_player, true, false) || path.empty())
                             return 100000.0f;
                         return getPathLength(path);
                     });
                 });
}

Int cTacticMap::findClosestBridgePoint(cMan* _man, Int _src, cBridgeRoad* _bridge) {
    return guard("Int cTacticMap::findClosestBridgePoint(cMan* _man, Int _src, cBridgeRoad* _bridge)", [&]() -> Int {
        if (!_bridge) return -1;
        cBridgesPlan::POINTS points;
        {
            const cBridgesPlan plan(_bridge);
            // The points are copied out so that the plan is destroyed at the end of this block,
            // before the path searches start.
            points = plan.getPoints();
        }
        return closestOf(points, [&](Int _point) { return friendlyPathCost(_man, _src, _point); });
    });
}

Bool cTacticMap::isAnyGoalOfType(Int _type) {
    return guard("Bool cTacticMap::isAnyGoalOfType(Int _type)", [&]() -> Bool {
        // A goal can sit in the list or be held by a busy man, so both are searched. Null goals
        // and handles without a man are passed over.
        if (m_goalsList)
            for (cGoal* goal : m_goalsList->getGoals())
                if (goal && goal->getType() == _type) return true;
        for (const auto& [serial, handle] : m_busyMen) {
            (void)serial;
            const cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->getType() == _type) return true;
        }
        return false;
    });
}

void cTacticMap::clearGoalList() {
    guard("void cTacticMap::clearGoalList()", [&] {
        if (m_goalsList) m_goalsList->deleteTransactions();
    });
}

cMarketTask* cTacticMap::getUpgradeTask(Int _product_id) {
    // find is used because indexing the map would insert a null task for an unknown product.
    const auto it = m_planMap.find(_product_id);
    return it == m_planMap.end() ? nullptr : it->second;
}

// Only the map entry goes; the task it points to is not deleted. addProduct calls this for each
// plan it adds, and an id without an entry changes nothing.
void cTacticMap::removeUpgrade(Int _product_id) { m_planMap.erase(_product_id); }

cRoadPlan* cTacticMap::getRoadPlan(Int _src_point, Int _dst_point) {
    return guard("cRoadPlan* cTacticMap::getRoadPlan(Int _src_point, Int _dst_point)", [&]() -> cRoadPlan* {
        PATH_HOLDER path;
        // A destination of -1 leaves the end of the road to the path search; otherwise the path is
        // sought between the two given points.
        const Bool found = _dst_point == -1 ? getBestPathForRoadPlan(_src_point, path)
                                            : getBestPathForDraggedRoad(_src_point, _dst_point, path);
        // A road needs two ends, so a path of a single point gives no plan. Callers must expect
        // null.
        if (!found || path.size() < 2) return nullptr;
        return new cRoadPlan(PATH_HOLDER(path), m_roadCost, m_roadBuildingSpeed);
    });
}
