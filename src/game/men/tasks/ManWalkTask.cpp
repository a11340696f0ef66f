// The walk along one edge of a man's route: setting the edge up, its frame (circling, pass-by,
// push-off, the straight leg and the gates), its end and the next edge, the route checked again,
// the kick and the pass-by.
#include "game/men/tasks/ManWalkTask.h"

#include "engine/core/Guard.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/services/GameSounds.h"

#include <cmath>

using namespace Engine;

namespace {

Bool usableSpeed(Float _speed) { return std::isfinite(_speed) && _speed > 0; }

Float lengthOf(const Vector2& _v) { return std::sqrt(_v.x * _v.x + _v.y * _v.y); }

Float signOf(Float _value) { return _value > 0 ? 1.0f : (_value < 0 ? -1.0f : 0.0f); }

Bool inTable(cTacticMap& _map, Int _point) {
    return _point >= 0 && static_cast<std::size_t>(_point) < _map.getPoints().size();
}

} // namespace

cManWalkTask::cManWalkTask(cMan* _man, Int _index, Bool _is_src)
    : cMoveTask(_man, _index, _is_src), m_man(_man), m_tacticMap(cTacticMap::instance()) {
    m_type = TASK_FRIEND_WALK;
}

cManWalkTask::~cManWalkTask() noexcept {
    try {
        stopObserving();
        releasePassByCentre();
    } catch (...) {
        // A destructor never throws; what could not be released goes with the level.
    }
}

cTacticMap* cManWalkTask::liveMap() const {
    return m_tacticMap && m_tacticMap == cTacticMap::instance() ? m_tacticMap : nullptr;
}

cLevelObject* cManWalkTask::getStartBuilding() const { return m_startBuilding.get(); }

cLevelObject* cManWalkTask::getEndBuilding() const { return m_endBuilding.get(); }

cWayPoint* cManWalkTask::getStartWayPoint() const { return m_startWayPoint.get(); }

cWayPoint* cManWalkTask::getEndWayPoint() const { return m_endWayPoint.get(); }

cControl* cManWalkTask::getPassByCentre() const { return m_passByCentre.get(); }

cArrangementUnit* cManWalkTask::unitOf(cBuilding* _building, cWayPoint* _way_point) {
    if (_building) return _building;
    return _way_point;
}

Bool cManWalkTask::leavesFromMarker() const {
    return m_index > 0 && static_cast<std::size_t>(m_index) < m_path.size() &&
        m_path[static_cast<std::size_t>(m_index) - 1] == MARKER;
}

Vector2 cManWalkTask::pointOnScreen(Int _point) const {
    cTacticMap* map = liveMap();
    if (!map || !inTable(*map, _point)) return m_endPosition;
    const Vector2& at = map->getPoints()[static_cast<std::size_t>(_point)].Pos;
    return Vector2(at.x - map->getViewOffset().x - map->getScrollOffset(), at.y - map->getViewOffset().y);
}

void cManWalkTask::face(Float _heading) {
    if (m_man) m_man->setDirection(_heading);
}

// ---- the edge ---------------------------------------------------------------------------------------

void cManWalkTask::onStart() {
    guard("void cManWalkTask::onStart()", [&] {
        if (m_index < 0 || static_cast<std::size_t>(m_index) + 1 >= m_path.size()) {
            m_finished = true;
            return;
        }
        calcStartConditions(m_path[static_cast<std::size_t>(m_index)], m_path[static_cast<std::size_t>(m_index) + 1]);
        if (m_finished || !leavesFromMarker()) return;
        // He stands where the edge he was walking when his route changed ended, not at this
        // edge's start: the leg leaves from there.
        m_circling = false;
        m_circleTimeLeft = 0;
        recalcRoute();
        setUpTimeFactor(m_speed);
    });
}

Vector2 cManWalkTask::getPointPosition(cLevelObject* _building, const sPointInfo& _point) {
    Vector2 at = _point.Pos;
    if (auto* unit = dynamic_cast<cArrangementUnit*>(_building)) at = unit->getCenter();
    if (cTacticMap* map = liveMap()) {
        at.x -= map->getViewOffset().x;
        at.y -= map->getViewOffset().y;
    }
    return at;
}

void cManWalkTask::calcStartConditions(Int _src, Int _dst) {
    guard("void cManWalkTask::calcStartConditions(Int _src, Int _dst)", [&] {
        m_startPoint = _src;
        m_endPoint = _dst;
        setUpObjectSpeed(_src, _dst);
        if (m_man) m_man->setWalkVisualState();
        m_circling = false;
        m_circleTimeLeft = 0;
        m_timeToStartGates = 0;
        m_timeToEndGates = 0;
        cTacticMap* map = liveMap();
        if (!map || !m_mover || !inTable(*map, _src) || !inTable(*map, _dst)) {
            // An end outside the level's table: nothing to walk.
            stopObserving();
            m_endBuilding.reset();
            m_finished = true;
            return;
        }

        cWayPoint* startWayPoint = nullptr;
        cWayPoint* endWayPoint = nullptr;
        cBuilding* startBuilding = map->getPointObjects(_src, &startWayPoint);
        cBuilding* endBuilding = map->getPointObjects(_dst, &endWayPoint);
        // A building heard from for an earlier edge (an exchange sets the edge up again) no longer is.
        if (cBuilding* heard = m_endBuilding.get(); heard && heard != endBuilding) heard->removeListener(this);
        m_startBuilding = startBuilding;
        m_startWayPoint = startWayPoint;
        m_endBuilding = endBuilding;
        m_endWayPoint = endWayPoint;
        if (endBuilding) endBuilding->addListener(this);

        const Vector2 p = getPointPosition(startBuilding, map->getPoints()[static_cast<std::size_t>(_src)]);
        const Vector2 q = getPointPosition(endBuilding, map->getPoints()[static_cast<std::size_t>(_dst)]);
        const Vector2 d(q.x - p.x, q.y - p.y);
        if (lengthOf(d) < MIN_LEG) {
            map->trace("cManWalkTask::calcStartConditions(): src position equals to dst position, already came, so "
                       "finish this task");
            m_finished = true;
            return;
        }
        // The heading on the map seen in perspective.
        m_targetYaw = cUtils::getEllipseAngle(d, map->getGlobalPitch());

        cArrangementUnit* unit = map->getArrangementUnit(_src);
        m_direction = unit ? unit->getDirection(m_mover->getPosition()) : 0.0f;
        if (unit && (startBuilding || unit->getSpread())) {
            const Float diff = cUtils::getAngleDifference(m_direction, m_targetYaw);
            // A circle shorter than a leg is no circle: he faces the edge already.
            const Float len = std::fabs(unit->getEllipseA() * diff);
            if (len > MIN_LEG) {
                const Float spot = m_mover->getMovingSpeed(0, 0);
                // The speed on the spot set the man's animation factor: the edge's sets it back.
                setUpObjectSpeed(_src, _dst);
                // Without a speed on the spot there is no circling.
                if (usableSpeed(spot)) {
                    m_circleTimeLeft = len / spot;
                    m_circling = true;
                    m_angularSpeed = diff / m_circleTimeLeft;
                    setUpTimeFactor(spot);
                }
            }
        }

        const Vector2 start = startBuilding ? startBuilding->getEllipsePoint(m_targetYaw)
            : startWayPoint                 ? startWayPoint->getEllipsePoint(m_targetYaw)
                                            : pointOnScreen(_src);
        Vector2 end;
        getDstPosition(end);
        setUpMovement(start, end);
        m_endPosition = end;

        // Gates stand where two fences of one side meet.
        if (usableSpeed(m_speed)) {
            if (startWayPoint && startWayPoint->getFenceArcs() == 2)
                m_timeToStartGates = startWayPoint->getDistanceToGates() / m_speed;
            if (endWayPoint && endWayPoint->getFenceArcs() == 2)
                m_timeToEndGates = endWayPoint->getDistanceToGates() / m_speed;
        }
        if (!m_circling) setUpTimeFactor(m_speed);
    });
}

void cManWalkTask::getDstPosition(Vector2& _position) {
    // The side of the ellipse that faces him as he arrives.
    const Float angle = m_targetYaw - cUtils::PI;
    cTacticMap* map = liveMap();
    if (cBuilding* building = m_endBuilding.get();
        building && map && map->getPointObjects(m_endPoint, nullptr) == building) {
        _position = building->getEllipsePoint(angle);
        return;
    }
    if (cWayPoint* wayPoint = m_endWayPoint.get()) {
        _position = wayPoint->getEllipsePoint(angle);
        return;
    }
    _position = pointOnScreen(m_endPoint);
}

// ---- one frame ---------------------------------------------------------------------------------------

Bool cManWalkTask::onProcess() {
    return guard("Bool cManWalkTask::onProcess()", [&]() -> Bool {
        if (m_finished) return true;
        if (!m_man || !m_mover) return true;
        if (m_man->isColliding()) return false;
        const Float dt = frameTime();
        if (m_timeToStartGates != 0) m_timeToStartGates -= dt;

        if (m_circling) {
            m_circleTimeLeft -= dt;
            cTacticMap* map = liveMap();
            cWayPoint* wayPoint = nullptr;
            cBuilding* building = map ? map->getPointObjects(m_startPoint, &wayPoint) : nullptr;
            if (!building && (!wayPoint || !wayPoint->getSpread())) {
                // The way point no longer spreads its men: he leaves from it.
                m_circling = false;
                if (wayPoint) m_mover->setPosition(wayPoint->getPosition());
                setUpTimeFactor(m_speed);
                return false;
            }
            cArrangementUnit* unit = unitOf(building, wayPoint);
            m_direction += dt * m_angularSpeed;
            m_mover->setPosition(unit->getEllipsePoint(m_direction));
            // Along the ellipse, in the sense he walks it.
            face(m_direction + signOf(m_angularSpeed) * cUtils::PI / 2);
            if (m_circleTimeLeft <= 0) {
                m_circling = false;
                setUpTimeFactor(m_speed);
            }
            return false;
        }

        if (m_passingBy) {
            cControl* centre = m_passByCentre.get();
            if (m_passByTimeLeft > 0 && centre) {
                m_passByTimeLeft -= dt;
                m_passByAngle += dt * m_passByAngularSpeed;
                const Vector2& at = centre->getPosition();
                m_mover->setPosition(Vector2(
                    at.x + m_passByRadius * std::cos(m_passByAngle), at.y + m_passByRadius * std::sin(m_passByAngle)));
                // Steered along the circle by at most his delta yaw a frame.
                const Float current = m_mover->getYaw();
                const Float diff = cUtils::getAngleDifference(current, m_passByAngle + m_passBySense * cUtils::PI / 2);
                if (diff != 0 && std::isfinite(diff))
                    m_mover->setYaw(current + signOf(diff) * std::fmin(std::fabs(diff), m_deltaYaw));
                checkGates();
                return false;
            }
            m_passingBy = false;
            releasePassByCentre();
            return false;
        }

        if (m_pushedOff) {
            if (m_pushOffTimeLeft > 0) {
                m_pushOffTimeLeft -= dt;
                m_man->setAnimTime(m_man->getAnimTime() + dt);
                checkGates();
                return false;
            }
            m_pushedOff = false;
            m_man->setWalkVisualState();
            return false;
        }

        checkGates();
        return cMoveTask::onProcess();
    });
}

void cManWalkTask::checkGates() {
    guard("void cManWalkTask::checkGates()", [&] {
        if (cWayPoint* start = m_startWayPoint.get(); start && start->getPlayerGates() && m_timeToStartGates < 0) {
            start->closeGates();
            m_timeToStartGates = 0;
        }
        if (cWayPoint* end = m_endWayPoint.get(); end && end->getPlayerGates() && m_timeLeft < m_timeToEndGates)
            end->openGates();
    });
}

// ---- the edge's end ------------------------------------------------------------------------------------

void cManWalkTask::arriveAtNextPoint() {
    // A task that had nothing to walk is at the route's last entry already.
    if (m_index >= 0 && static_cast<std::size_t>(m_index) + 1 < m_path.size()) ++m_index;
    if (m_index >= 0 && static_cast<std::size_t>(m_index) < m_path.size() &&
        m_path[static_cast<std::size_t>(m_index)] != MARKER)
        m_man->setCurrentPoint(m_path[static_cast<std::size_t>(m_index)]);
    if (cTacticMap* map = liveMap()) map->trace("cManWalkTask::onEnd(): man = {}", m_man);
    stopObserving();
}

void cManWalkTask::onEnd() {
    guard("void cManWalkTask::onEnd()", [&] {
        if (!m_man) return;
        arriveAtNextPoint();
        cTacticMap* map = liveMap();
        if (cGoal* goal = m_man->getGlobalGoal(); goal && goal->isCancelled()) {
            if (map) map->trace("cManWalkTask::onEnd(): goal was canceled, transaction will be deleted");
            // A goal of no transaction (-1) has none to delete and no busy men to free with it.
            const Long transaction = goal->getTransaction();
            if (transaction != -1) {
                goal->deleteTransaction();
                if (map) map->freeBusyMen(transaction);
            }
            m_man->waitTask(true);
            return;
        }
        if (static_cast<std::size_t>(m_index) + 1 >= m_path.size()) {
            m_man->setWaitState();
            m_man->makeDecision();
            return;
        }
        if (map)
            map->trace("cManWalkTask::onEnd(): this is an intermediate point, go to the next one ({})",
                m_path[static_cast<std::size_t>(m_index) + 1]);
        // The holder has let this task go before its end: the next becomes his task at once.
        auto* next = new cManWalkTask(m_man, m_index, m_isSrc);
        next->setPath(m_path);
        m_man->setTask(next);
    });
}

void cManWalkTask::stopObserving() {
    if (cBuilding* building = m_endBuilding.get()) building->removeListener(this);
}

// ---- the route and its changes -------------------------------------------------------------------------

void cManWalkTask::recalcRoute() {
    guard("void cManWalkTask::recalcRoute()", [&] {
        if (!m_mover || m_index < 0 || static_cast<std::size_t>(m_index) + 1 >= m_path.size()) return;
        Vector2 to;
        getDstPosition(to);
        const Vector2 at = m_mover->getPosition();
        const Vector2 d(to.x - at.x, to.y - at.y);
        if (lengthOf(d) < MIN_LEG) {
            m_finished = true;
            return;
        }
        setUpMovement(at, to);
        m_targetYaw = cUtils::getVectorAngle(d);
    });
}

void cManWalkTask::validatePath() {
    guard("void cManWalkTask::validatePath()", [&] {
        cTacticMap* map = liveMap();
        // A task at the route's last entry walks nothing: there is no route to check.
        if (!map || !m_man || m_index < 0 || static_cast<std::size_t>(m_index) + 1 >= m_path.size()) return;
        Int from = m_path[static_cast<std::size_t>(m_index)];
        if (from == MARKER) from = m_path[static_cast<std::size_t>(m_index) + 1];
        const Int to = m_path.back();
        PATH_HOLDER path;
        map->getBestPathByRoads(m_man, from, to, path, m_man->isFriend(), true, false);
        if (path.empty()) {
            if (cGoal* goal = m_man->getGlobalGoal()) goal->setCancelled(true);
            // The route ends with the edge he walks: he walks it to its end, where the cancelled
            // goal, or without one his decision, takes over; he never goes on along the old route.
            m_path = {m_startPoint, m_endPoint};
            m_index = 0;
            return;
        }
        const Bool changed = path.size() >= 2 && m_path[static_cast<std::size_t>(m_index) + 1] != path[1];
        if (changed) path.insert(path.begin(), MARKER);
        m_path = std::move(path);
        m_index = 0;
        if (changed && m_path.size() > 1) recalcRoute();
    });
}

// ---- the kick, the pass-by and the push-off --------------------------------------------------------------

void cManWalkTask::jump(const Vector2& _cursor) {
    guard("void cManWalkTask::jump(const Vector2& _cursor)", [&] {
        if (m_circling || !m_man || !m_mover || !usableSpeed(m_speed)) return;
        const Float velocity = lengthOf(m_velocity);
        if (!(velocity > 0) || !std::isfinite(velocity)) return;
        const Vector2 at = m_mover->getPosition();
        const Vector2 toCursor(_cursor.x - at.x, _cursor.y - at.y);
        if (toCursor.x == 0 && toCursor.y == 0) return;
        // The click's component along the walk.
        const Float a = cUtils::getVectorAngle(m_velocity);
        const Float b = cUtils::getVectorAngle(toCursor);
        const Float along = lengthOf(toCursor) * std::cos(cUtils::getAngleDifference(a, b));
        const Float delta = m_man->getKickDelta();
        const Vector2 kick(m_velocity.x / velocity * delta, m_velocity.y / velocity * delta);
        const Float t = lengthOf(kick) / m_speed;
        if (along < 0) {
            m_mover->setPosition(Vector2(at.x + kick.x, at.y + kick.y));
            m_timeLeft -= t;
        } else if (m_timeLeft + t <= m_totalTime) {
            // Never pushed back past the start of the edge.
            m_mover->setPosition(Vector2(at.x - kick.x, at.y - kick.y));
            m_timeLeft += t;
        }
    });
}

void cManWalkTask::startPassBy(const Vector2& _centre) {
    guard("void cManWalkTask::startPassBy(const Vector2& _centre)", [&] {
        cTacticMap* map = liveMap();
        if (!map || !m_mover) return;
        const Vector2& at = m_mover->getPosition();
        Vector2 d(_centre.x - at.x, _centre.y - at.y);
        // The level keeps the pass-by distance squared.
        const Float half = 0.5f * std::sqrt(std::fmax(0.0f, map->getPassbyDistance()));
        if (lengthOf(d) <= half) d = Vector2(d.x * 1.2f, d.y * 1.2f);
        const Float radius = lengthOf(d);
        if (!(radius >= MIN_LEG) || !std::isfinite(radius)) return;
        const Float arc = std::fabs(cUtils::PI * radius);
        Float timeLeft = 0;
        Float angularSpeed = 0;
        if (arc != 0) {
            const Float spot = m_mover->getMovingSpeed(0, 0);
            setUpObjectSpeed(m_startPoint, m_endPoint);
            // Without a speed on the spot there is no pass-by.
            if (!usableSpeed(spot)) return;
            timeLeft = arc / spot;
            angularSpeed = cUtils::PI / timeLeft;
            // The diameter he no longer walks straight.
            if (usableSpeed(m_speed)) m_timeLeft -= 2 * radius / m_speed;
        }
        m_passByRadius = radius;
        // His own side of the circle.
        m_passByAngle = cUtils::getVectorAngle(d) - cUtils::PI;
        m_passByTimeLeft = timeLeft;
        m_passByAngularSpeed = angularSpeed;
        m_passBySense = signOf(angularSpeed);
        releasePassByCentre();
        auto* centre = new cControl(map);
        centre->hide();
        centre->setPosition(_centre);
        map->registerControl(centre);
        m_passByCentre = centre;
        m_passingBy = true;
    });
}

void cManWalkTask::releasePassByCentre() {
    cControl* centre = m_passByCentre.get();
    m_passByCentre.reset();
    if (!centre) return;
    if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(centre);
    if (!cScavenger::isDiscarded(centre)) discardAtOnce(centre, ENGINE_WHERE);
}

void cManWalkTask::startPushOff(Float _time) {
    guard("void cManWalkTask::startPushOff(Float _time)", [&] {
        cTacticMap* map = liveMap();
        if (map && inTable(*map, m_startPoint)) {
            const Int arc = map->getPoints()[static_cast<std::size_t>(m_startPoint)].getArcType(m_endPoint);
            // Nobody falls on a built bridge road.
            if (arc == ARC_PLAYER_BRIDGE_ROAD || arc == ARC_ENEMY_BRIDGE_ROAD) return;
        }
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("friend_falls");
        if (m_man) m_man->setCollisionVisualState();
        m_pushedOff = true;
        m_pushOffTimeLeft = _time;
    });
}
