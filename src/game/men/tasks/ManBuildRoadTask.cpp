// The road work task: the turning walk, the straight walk along the segment and the growing road.
#include "game/men/tasks/ManBuildRoadTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/LogManager.h"
#include "engine/core/Timer.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Man.h"
#include "game/roads/TransRoad.h"
#include "game/services/GameSounds.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

// A turning walk shorter than this is none.
constexpr Float kMinArc = 0.0001f;
// Ends closer than this (squared) make no road to walk.
constexpr Float kMinSquaredDistance = 1e-9f;

Float frameTime() {
    // Without a timer the countdowns stand still.
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

Float signOf(Float _value) { return _value > 0 ? 1.0f : (_value < 0 ? -1.0f : 0.0f); }

Float length(const Vector2& _v) { return std::sqrt(_v.x * _v.x + _v.y * _v.y); }

// One delta-yaw step of the man's heading towards the angle; a heading closer than a step reaches it.
void turnTowards(cMan& _man, Float _angle, Float _delta_yaw) {
    const Float heading = static_cast<iMovable&>(_man).getYaw();
    if (heading == _angle) return;
    const Float diff = cUtils::getAngleDifference(heading, _angle);
    // The step is capped at the remaining difference, so he lands on the angle without swinging
    // past it: from 0 towards 1.0 with steps of 0.3 he goes 0.3, 0.6, 0.9, 1.0.
    const Float step = std::min(std::fabs(diff), _delta_yaw);
    _man.setDirection(heading + signOf(diff) * step);
}

} // namespace

cManBuildRoadTask::cManBuildRoadTask(cMan* _man, cUpgradableUnit* _unit)
    : m_man(_man), m_unit(_unit), m_tacticMap(cTacticMap::instance()) {
    m_type = TASK_BUILD_ROAD;
    // Only a unit that is a cTransRoad supplies the ends; a task made without one, such as
    // cEnemyDestroyRoad, needs setPoints before it starts.
    if (cTransRoad* road = getRoad()) setPoints(road->getPoint1(), road->getPoint2());
}

cManBuildRoadTask::~cManBuildRoadTask() = default;

cTransRoad* cManBuildRoadTask::getRoad() const { return m_unit.as<cTransRoad>(); }

cArrangementUnit* cManBuildRoadTask::unitAt(Int _point) const {
    cTacticMap* map = cTacticMap::instance();
    // The map remembered at construction must still be the current one, since the point numbers
    // belong to that map.
    if (!map || map != m_tacticMap) return nullptr;
    return map->getArrangementUnit(_point);
}

Vector2 cManBuildRoadTask::toView(const Vector2& _position) const {
    if (!m_tacticMap) return _position;
    // The scroll shifts x only: (500, 300) with view offset (20, 10) and scroll 100 becomes (380,
    // 290).
    return Vector2(_position.x - m_tacticMap->getViewOffset().x - m_tacticMap->getScrollOffset(),
        _position.y - m_tacticMap->getViewOffset().y);
}

void cManBuildRoadTask::fail(const char* _text) {
    if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", _text);
    // Set before finish, which reads it to choose finishUpgrade over upgrade. Callers return
    // straight after fail, as the man may no longer hold this task.
    m_aborted = true;
    // He leaves the first point's waiting men before he lines up at the second.
    if (cArrangementUnit* startUnit = unitAt(m_p0); startUnit && m_man) startUnit->remove(m_man);
    finish();
    // The end may have given him another task already; otherwise none is left running.
    if (m_man && m_man->getTask() == this) m_man->setTask(nullptr);
}

// Plans two stages: a walk round the first point's ellipse to the angle where the road leaves it,
// then a straight walk to the facing side of the second point's ellipse. Either may be empty.
void cManBuildRoadTask::onStart() {
    guard("void cManBuildRoadTask::onStart()", [&] {
        if (!m_man) return;
        if (m_p0 == m_p1) {
            fail(SAME_POINT);
            return;
        }
        cArrangementUnit* startUnit = unitAt(m_p0);
        cArrangementUnit* endUnit = unitAt(m_p1);
        m_deltaYaw = m_man->getDeltaYaw();
        cWayPoint* endWayPoint = nullptr;
        if (m_tacticMap) m_tacticMap->getPointObjects(m_p1, &endWayPoint);
        m_endWayPoint = endWayPoint;
        // Ends outside the level have no places to walk between.
        const Vector2 a = startUnit ? toView(startUnit->getCenter()) : Vector2(0, 0);
        const Vector2 b = endUnit ? toView(endUnit->getCenter()) : Vector2(0, 0);
        const Vector2 ab(b.x - a.x, b.y - a.y);
        const Float squared = ab.x * ab.x + ab.y * ab.y;
        // The negated comparison also rejects a NaN distance.
        if (!startUnit || !endUnit || !(squared >= kMinSquaredDistance)) {
            fail(TOO_CLOSE);
            return;
        }
        // m_tacticMap needs no test here: unitAt found both units, which it does only with a
        // current map equal to this one.
        m_roadAngle = cUtils::getEllipseAngle(ab, m_tacticMap->getGlobalPitch());
        m_manAngle = startUnit->getDirection(m_man->getPosition());
        const Float diff = cUtils::getAngleDifference(m_manAngle, m_roadAngle);
        // Measured as on a circle with the ellipse's A as its radius. With A 40 and a difference
        // of -1.5 the arc is 60; at speed 30 that takes 2 seconds, and the angular speed is -0.75,
        // keeping the sign of the turn.
        const Float arc = std::fabs(startUnit->getEllipseA() * diff);
        const Float spot = static_cast<iMovable*>(m_man)->getMovingSpeed(0, 0);
        m_turning = false;
        if (arc > kMinArc && std::isfinite(arc)) {
            if (spot > 0 && std::isfinite(spot)) {
                m_turning = true;
                m_turnTimeLeft = arc / spot;
                m_angularSpeed = diff / m_turnTimeLeft;
            } else {
                // No speed to walk round with: he stands where the road leaves the ellipse.
                m_manAngle = m_roadAngle;
                m_man->setPosition(startUnit->getEllipsePoint(m_manAngle));
            }
        }
        const Vector2 from = startUnit->getEllipsePoint(m_roadAngle);
        // Half a turn from the road's angle is the side of the second ellipse that faces the
        // first.
        const Vector2 to = endUnit->getEllipsePoint(m_roadAngle - cUtils::PI);
        const Vector2 d(to.x - from.x, to.y - from.y);
        const Float speed = getActionSpeed();
        // A way of (30, 40) at speed 25 takes 50 / 25 = 2 seconds and gives a velocity of (15,
        // 20). A speed of 0 makes this infinite or NaN, which the next test turns into a walk of
        // no time.
        m_walkTime = length(d) / speed;
        // Without a speed to build at, or a way to walk, the straight walk takes no time.
        if (!(speed > 0) || !std::isfinite(speed) || !(m_walkTime > 0) || !std::isfinite(m_walkTime)) {
            m_walkTime = 0;
            m_velocity = Vector2(0, 0);
        } else {
            m_velocity = Vector2(d.x / m_walkTime, d.y / m_walkTime);
        }
        m_timeLeft = m_walkTime;
        // He leaves the waiting men only now, after his angle and the ellipse points have been
        // worked out.
        startUnit->remove(m_man);
        // startBuilding passes m_velocity on to his look, so this choice has to follow the
        // velocity's calculation.
        if (m_turning)
            m_man->setWalkVisualState();
        else
            startBuilding();
    });
}

Bool cManBuildRoadTask::onProcess() {
    return guard("Bool cManBuildRoadTask::onProcess()", [&]() -> Bool {
        // A start that failed has already run finish, so a further step only reports the end.
        if (!m_man || m_finished) return true;
        const Float dt = frameTime();
        if (m_turning) {
            m_turnTimeLeft -= dt;
            m_manAngle += dt * m_angularSpeed;
            if (cArrangementUnit* startUnit = unitAt(m_p0)) m_man->setPosition(startUnit->getEllipsePoint(m_manAngle));
            // He faces along the ellipse, a quarter turn ahead of his angle in the direction he
            // moves: at angle 0 that is +pi/2 for a positive turn and -pi/2 for a negative one.
            turnTowards(*m_man, m_manAngle + signOf(m_angularSpeed) * cUtils::PI / 2, m_deltaYaw);
            if (m_turnTimeLeft <= 0) {
                m_turning = false;
                startBuilding();
            }
            return false;
        }
        // Lowered before processRoad, because walkedLength derives the distance from the time
        // left.
        m_timeLeft -= dt;
        // The segment given up meanwhile: its arc freed, or the segment itself gone.
        const Bool arcFree = !m_tacticMap || m_tacticMap != cTacticMap::instance() ||
            !m_tacticMap->getGraph().isPoint(m_p0) ||
            m_tacticMap->getGraph().getPoint(m_p0).getArcType(m_p1) == ARC_OPEN_LAND;
        // wasGiven separates a task that never had a unit, which goes on, from one whose unit has
        // since gone, which aborts.
        if (arcFree || (m_unit.wasGiven() && !m_unit.get())) {
            m_aborted = true;
            return true;
        }
        turnTowards(*m_man, m_roadAngle, m_deltaYaw);
        const Vector2& at = m_man->getPosition();
        m_man->setPosition(Vector2(at.x + dt * m_velocity.x, at.y + dt * m_velocity.y));
        processRoad();
        // A walk of no time ends in its first straight step, after processRoad has run once.
        return m_timeLeft <= 0;
    });
}

void cManBuildRoadTask::startSound() {
    guard("void cManBuildRoadTask::startSound()", [&] {
        if (cGameSounds* sounds = cGameSounds::instance()) setSoundChannel(sounds->play(SOUND));
    });
}

Float cManBuildRoadTask::getActionSpeed() {
    cTransRoad* road = getRoad();
    // Without a segment the speed is 0, which onStart turns into a straight walk of no time.
    return road ? road->getBuildingSpeed() : 0.0f;
}

void cManBuildRoadTask::startBuilding() {
    guard("void cManBuildRoadTask::startBuilding()", [&] {
        startSound();
        if (!m_man) return;
        m_man->setBuildRoadVisualState(m_velocity);
        if (cWayPoint* wayPoint = m_endWayPoint.get()) {
            // This mark is taken off again in finish, which runs for an aborted task too.
            wayPoint->setBuildingRoad(true);
            wayPoint->updateView(false);
        }
        // Taken when the straight walk begins, after any turn; walkedLength counts from here, so
        // an earlier call would give a wrong length.
        m_startPosition = m_man->getPosition();
        m_roadStart = toView(cRoad::getRoadPointPos(m_p0));
    });
}

Float cManBuildRoadTask::walkedLength() const {
    const Float walkedTime = m_walkTime - m_timeLeft;
    const Vector2 position(
        m_startPosition.x + walkedTime * m_velocity.x, m_startPosition.y + walkedTime * m_velocity.y);
    return length(Vector2(position.x - m_roadStart.x, position.y - m_roadStart.y));
}

void cManBuildRoadTask::processRoad() {
    guard("void cManBuildRoadTask::processRoad()", [&] {
        cTransRoad* road = getRoad();
        if (!road) return;
        const Float walked = walkedLength();
        // The segment's ends are its points' ends; a length not set yet is theirs.
        Float roadLength = road->getLength();
        if (!(roadLength > 0)) roadLength = road->calcRoadLength();
        // A length of 15 on a road of 60 builds it to 0.25; a road still without a length is left
        // as it is, which avoids a division by 0.
        if (roadLength > 0) road->buildProcess(walked / roadLength);
    });
}

void cManBuildRoadTask::onEnd() {
    guard("void cManBuildRoadTask::onEnd()", [&] { finish(); });
}

void cManBuildRoadTask::finish() {
    if (m_finished) return;
    // Set before anything else, so a second call, from onEnd after fail for instance, changes
    // nothing.
    m_finished = true;
    cTask::onEnd();
    if (cWayPoint* wayPoint = m_endWayPoint.get()) {
        wayPoint->setBuildingRoad(false);
        wayPoint->updateView(false);
    }
    if (cTransRoad* road = getRoad()) {
        if (!m_aborted) {
            road->upgrade();
            if (cTacticMap* map = cTacticMap::instance(); map && map == m_tacticMap) {
                // Only what is already on show is shown again, and only after the upgrade, so that
                // the road is built by then.
                if (map->getIdolsShown()) map->showIdols(true);
                if (map->getCatapultsShown()) map->showCatapults(true);
            }
        } else {
            road->finishUpgrade();
        }
    }
    if (!m_man) return;
    m_man->setGlobalGoal(nullptr);
    m_man->setWaitState();
    // The second point becomes his before arrange is called, also after an abort; his goal and his
    // look have been reset by then.
    m_man->setCurrentPoint(m_p1);
    m_man->arrange();
}
