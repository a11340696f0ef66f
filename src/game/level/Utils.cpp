// The angle helpers and the level-wide queries of cUtils.
#include "game/level/Utils.h"

#include "engine/math/Matrix.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/men/Man.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/RoadEnemy.h"

#include <cmath>

namespace {

// The arc cosine, with pi at -1 or less and 0 at 1 or more.
Float clampedAcos(Float c) {
    if (c <= -1.0f) return cUtils::PI;
    if (c >= 1.0f) return 0.0f;
    return std::acos(c);
}

// The running level's buildings, a copy in the set's order, so that a building a step makes or
// discards (views go after the frame) does not disturb the walk.
std::vector<cBuilding*> levelBuildings() {
    std::vector<cBuilding*> out;
    cTacticMap* map = cTacticMap::instance();
    if (!map) return out;
    out.reserve(map->getBuildingSet().size());
    for (const auto& entry : map->getBuildingSet()) out.push_back(entry.second);
    return out;
}

// Every live member of the registry, in its order, as a target.
template <class T>
void appendTargets(std::vector<aTarget*>& _targets) {
    for (const auto& entry : Engine::cStorage<T, 0>::storage()) _targets.push_back(entry.second);
}

// The type of the arc from p1 to p2, -1 when either point is not in the table or there is no arc.
Int arcType(Int _p1, Int _p2) {
    const sPointInfo* from = cUtils::findPoint(_p1);
    if (!from || !cUtils::findPoint(_p2)) return -1;
    const sArcInfo* arc = from->getArc(_p2);
    return arc ? arc->type : -1;
}

} // namespace

Float cUtils::getVectorAngle(const Vector2& v) {
    if (v.x == 0 && v.y == 0) return 0;
    Vector2 n = v;
    n.normalize();
    const Float angle = clampedAcos(n.x);
    return v.y < 0 ? -angle : angle;
}

Float cUtils::getAngleDifference(Float a, Float b) {
    Float d = b - a;
    if (!std::isfinite(d)) return d;
    // Beyond a few turns the steps of 2 pi take long, and above about 1.3e8 they no longer change
    // a Float at all: a remainder brings the value near first.
    if (std::fabs(d) > 8 * TWO_PI) d = static_cast<Float>(std::fmod(static_cast<Double>(d), static_cast<Double>(TWO_PI)));
    while (d > PI) d -= TWO_PI;
    while (d < -PI) d += TWO_PI;
    return d;
}

void cUtils::normalizeAngle(Float& a) { a = getAngleDifference(0, a); }

Float cUtils::getEllipseAngle(Float a, Float b, Float c) { return std::atan2((std::sin(c) + 1) * b, a); }

Float cUtils::getDegreeAngle(Float cosine, Float sign) {
    Float angle = clampedAcos(cosine);
    if (sign > 0) angle = -angle;
    return angle * 57.29578f + 180.0f;
}

Float cUtils::getProjectedLength(Float _length, Float _yaw, Float _pitch, Float _scale) {
    // The same two turns as a control's drawn unit: about the vertical axis by the negated yaw,
    // then about the screen's x axis by the negated pitch; the screen shows x and y.
    Matrix turn;
    turn.setRotation(Vector3(0, 1, 0), -_yaw);
    Matrix tilt;
    tilt.setRotation(Vector3(1, 0, 0), -_pitch);
    Vector3 end;
    (turn * tilt).transform(end, Vector3(_length * _scale, 0, 0));
    return std::sqrt(end.x * end.x + end.y * end.y);
}

void cUtils::getLevelBridges(std::vector<cBridge*>& _bridges) {
    _bridges.clear();
    cTacticMap* map = cTacticMap::instance();
    if (!map) return;
    for (const auto& entry : map->getBuildingSet())
        if (entry.second->getType() == OT_BRIDGE)
            if (auto* bridge = dynamic_cast<cBridge*>(entry.second)) _bridges.push_back(bridge);
}

Bool cUtils::levelHasFreeStorages(cBuilding* _except) {
    for (cBuilding* building : levelBuildings()) {
        if (building == _except) continue;
        const Int type = building->getType();
        if (type != OT_START_POINT && type != OT_WAREHOUSE) continue;
        if (building->isPlayerConnected() && building->hasFreeSpace()) return true;
    }
    return false;
}

void cUtils::oscillateWarehouses() {
    for (cBuilding* building : levelBuildings()) {
        const Int type = building->getType();
        if (type == OT_START_POINT || type == OT_WAREHOUSE) building->startOscillator();
    }
}

void cUtils::oscillateShops() {
    for (cBuilding* building : levelBuildings())
        if (building->getType() == OT_SHOP) building->startOscillator();
}

void cUtils::showLevelBridges(Bool _show) {
    for (cBuilding* building : levelBuildings()) {
        const Int type = building->getType();
        if (type == OT_BRIDGE) {
            if (auto* bridge = dynamic_cast<cBridge*>(building)) bridge->showBridge(_show);
        } else if (type == OT_START_POINT) {
            if (auto* start = dynamic_cast<cStartPoint*>(building)) start->showBridge(_show);
        }
    }
}

void cUtils::getLevelTargets(std::vector<aTarget*>& _targets, Bool _enemy) {
    _targets.clear();
    if (_enemy) {
        appendTargets<cRoadEnemy>(_targets);
        appendTargets<cEnemyFence>(_targets);
        appendTargets<cEnemyBridgeRoad>(_targets);
    } else {
        appendTargets<cRoad>(_targets);
        appendTargets<cPlayerFence>(_targets);
        appendTargets<cPlayerBridgeRoad>(_targets);
    }
    for (cBuilding* building : levelBuildings()) {
        const Int type = building->getType();
        const Bool enemyTarget = type == OT_BUNKER || type == OT_ENEMY_CATAPULT;
        const Bool playerTarget = type != OT_BRIDGE && type != OT_START_POINT && type != OT_BUNKER &&
                                  type != OT_ENEMY_CATAPULT && type != OT_IDOL && type != OT_SHOP && type != OT_PORT;
        if (_enemy ? enemyTarget : playerTarget) _targets.push_back(building);
    }
}

void cUtils::makeOurFencesInvalid() {
    for (cPlayerFence* fence : Engine::cStorage<cPlayerFence, 0>::snapshot()) fence->setValid(false);
}

void cUtils::makeEnemyFencesInvalid() {
    for (cEnemyFence* fence : Engine::cStorage<cEnemyFence, 0>::snapshot()) fence->setValid(false);
}

void cUtils::clearRoadPlans() {
    for (cWayPoint* point : Engine::cStorage<cWayPoint, 0>::snapshot()) point->deleteRoadPlan();
}

Bool cUtils::pathHasIdol(const std::vector<Int>& _path) {
    for (const Int index : _path) {
        const sPointInfo* point = cUtils::findPoint(index);
        if (!point || !point->wayPoint) continue;
        auto* idol = dynamic_cast<cUpgradableUnit*>(point->wayPoint->getIdol());
        if (idol && idol->getUpgradeLevel() > 0) return true;
    }
    return false;
}

Bool cUtils::isArcOfType2Between(Int _p1, Int _p2) {
    Int type = arcType(_p1, _p2);
    if (type < 0) type = arcType(_p2, _p1);
    return type == ARC_ENEMY_ROAD;
}

Bool cUtils::isRoadInProgress(Int _p1, Int _p2) {
    return arcType(_p1, _p2) == ARC_ROAD_UNDER_CONSTRUCTION || arcType(_p2, _p1) == ARC_ROAD_UNDER_CONSTRUCTION;
}

Int cUtils::getClosestPointForEnemy(cMan* _man, Int _p0, Int _p1) {
    cTacticMap* map = cTacticMap::instance();
    if (!map || !_man) return -1;
    const Int from = _man->getCurrentPoint();
    // Each search overwrites the distances the path's cost is read from: read at once.
    cTacticMap::PATH_HOLDER path;
    const Bool found0 = map->getBestPathByRoads(_man, from, _p0, path, false, false, false);
    const Float cost0 = found0 ? map->getPathLength(path) : 0;
    const Bool found1 = map->getBestPathByRoads(_man, from, _p1, path, false, false, false);
    const Float cost1 = found1 ? map->getPathLength(path) : 0;
    if (found0 && found1) return cost1 < cost0 ? _p1 : _p0;
    if (found0) return _p0;
    if (found1) return _p1;
    return -1;
}

Vector2 cUtils::nearestOnSegment(const Vector2& _a, const Vector2& _b, const Vector2& _c) {
    const Float dx = _b.x - _a.x, dy = _b.y - _a.y;
    const Float length2 = dx * dx + dy * dy;
    if (!(length2 > 0)) return _a;
    Float t = ((_c.x - _a.x) * dx + (_c.y - _a.y) * dy) / length2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Vector2(_a.x + dx * t, _a.y + dy * t);
}

Bool cUtils::segmentInCircle(const Vector2& _a, const Vector2& _b, const Vector2& _center, Float _radius) {
    const Vector2 near = nearestOnSegment(_a, _b, _center);
    const Float dx = near.x - _center.x, dy = near.y - _center.y;
    return dx * dx + dy * dy <= _radius * _radius;
}

sPointInfo* cUtils::findPoint(Int _point) {
    cTacticMap* map = cTacticMap::instance();
    if (!map || !map->getGraph().isPoint(_point)) return nullptr;
    return &map->getGraph().getPoint(_point);
}
