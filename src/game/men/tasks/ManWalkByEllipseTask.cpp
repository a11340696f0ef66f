// The walk along the arrangement ellipse.
#include "game/men/tasks/ManWalkByEllipseTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/MoveTask.h"

#include <cmath>

using namespace Engine;

namespace {

// Moves a man round an ellipse by angle, not by position. onStart turns the angle between him and
// the target into a time and an angular speed; onProcess advances m_direction by them and places
// him at that angle, and onEnd hands him on. A m_timeLeft of 0 means there is nothing to walk, so
// the first onProcess goes straight to the finish.
Float frameTime() {
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

} // namespace

cManWalkByEllipseTask::cManWalkByEllipseTask(cMan* _man, Float _target_direction, Bool _turn_at_end)
    : m_man(_man), m_mover(_man), m_point(_man ? _man->getCurrentPoint() : -1), m_turnAtEnd(_turn_at_end),
      m_tacticMap(cTacticMap::instance()), m_targetDirection(_target_direction) {
    m_unit = fetchUnit();
    if (m_man) m_man->setWalkVisualState();
}

cManWalkByEllipseTask::~cManWalkByEllipseTask() = default;

cArrangementUnit* cManWalkByEllipseTask::fetchUnit() {
    cTacticMap* map = cTacticMap::instance();
    if (!map || map != m_tacticMap) return nullptr;
    return map->getArrangementUnit(m_point);
}

void cManWalkByEllipseTask::onStart() {
    guard("void cManWalkByEllipseTask::onStart()", [&] {
        m_unit = fetchUnit();
        m_timeLeft = 0;
        if (!m_man || !m_unit) return;
        m_direction = m_unit->getDirection(m_man->getPosition());
        const Float diff = cUtils::getAngleDifference(m_direction, m_targetDirection);
        // The path is measured as an arc of a circle with radius getEllipseA: 100 and a difference
        // of -1.5 radians give 150.
        const Float len = std::fabs(m_unit->getEllipseA() * diff);
        // A walk shorter than a leg is none: he stands at his place already.
        if (!(len > cMoveTask::MIN_LEG) || !std::isfinite(len)) return;
        const Float spot = m_mover->getMovingSpeed(0, 0);
        if (!(spot > 0) || !std::isfinite(spot)) {
            // No speed to walk with: the walk ends at once at its place.
            m_direction = m_targetDirection;
            // m_timeLeft is still 0 here, so the next onProcess only turns him, when asked, and
            // finishes.
            m_man->setPosition(m_unit->getEllipsePoint(m_direction));
            return;
        }
        m_timeLeft = len / spot;
        // Keeps the sign of diff, which gives the way round: length 150 at speed 50 takes 3
        // seconds, and -1.5 radians then make -0.5 per second.
        m_angularSpeed = diff / m_timeLeft;
    });
}

Bool cManWalkByEllipseTask::onProcess() {
    return guard("Bool cManWalkByEllipseTask::onProcess()", [&]() -> Bool {
        if (!m_man) return true;
        m_unit = fetchUnit();
        // A point without waiting men: the walk ends where he stands.
        if (!m_unit) return true;
        // The frame that uses up the time still moves him and returns false; the turn and the
        // finish come one frame later.
        if (m_timeLeft > 0) {
            const Float dt = frameTime();
            m_timeLeft -= dt;
            m_direction += dt * m_angularSpeed;
            m_man->setPosition(m_unit->getEllipsePoint(m_direction));
            // Along the ellipse, in the sense he walks it.
            const Float sense = m_angularSpeed > 0 ? 1.0f : (m_angularSpeed < 0 ? -1.0f : 0.0f);
            // A quarter turn from the outward angle: at direction 0 he faces PI / 2 when the angle
            // grows and -PI / 2 when it shrinks.
            m_man->setDirection(m_direction + sense * cUtils::PI / 2);
            return false;
        }
        if (m_turnAtEnd) m_unit->turnMan(m_man);
        return true;
    });
}

void cManWalkByEllipseTask::onEnd() {
    guard("void cManWalkByEllipseTask::onEnd()", [&] {
        if (!m_man) return;
        if (cGoal* goal = m_man->getGlobalGoal())
            goal->doFinalWork();
        else
            m_man->waitTask(true);
    });
}
