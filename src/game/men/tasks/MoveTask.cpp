// The straight-leg move task.
#include "game/men/tasks/MoveTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/level/Utils.h"
#include "game/men/Movable.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

// Moves an object by time rather than by distance. The speed has to be set before setUpMovement(),
// which turns it into a duration and a velocity; onProcess() then turns and moves the object each
// frame until that duration is spent. Both setup and re-aiming ask this check first, so a bad
// speed never reaches a division or the velocity.
Bool usableSpeed(Float _speed) { return std::isfinite(_speed) && _speed > 0; }

} // namespace

cMoveTask::cMoveTask(iMovable* _mover, Int _index, Bool _is_src) : m_mover(_mover), m_index(_index), m_isSrc(_is_src) {
    if (!m_mover) return;
    m_deltaYaw = m_mover->getDeltaYaw();
    m_turnDistance = m_mover->getTurnDistance();
}

cMoveTask::~cMoveTask() = default;

Float cMoveTask::frameTime() {
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

void cMoveTask::setUpObjectSpeed(Int _src, Int _dst) {
    guard("void cMoveTask::setUpObjectSpeed(Int _src, Int _dst)", [&] {
        if (m_mover) m_speed = m_mover->getMovingSpeed(_src, _dst);
    });
}

void cMoveTask::setUpMovement(const Vector2& _src, const Vector2& _dst) {
    const Vector2 d(_dst.x - _src.x, _dst.y - _src.y);
    const Float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negation so that a length that is not a number also counts as no leg.
    if (!(length > MIN_LEG) || !std::isfinite(length)) {
        m_timeLeft = m_totalTime = 0;
        return;
    }
    if (!usableSpeed(m_speed)) {
        // No speed to cover the leg with: it takes no time, and the object is where it ends.
        m_timeLeft = m_totalTime = 0;
        m_velocity = Vector2(0, 0);
        if (m_mover) m_mover->setPosition(_dst);
        return;
    }
    // A leg of (30, 40) at speed 25 is 50 long, so it takes 2 seconds at velocity (15, 20).
    const Float duration = length / m_speed;
    m_timeLeft = m_totalTime = duration;
    m_velocity = Vector2(d.x / duration, d.y / duration);
}

void cMoveTask::setUpTimeFactor(Float _speed) {
    if (!usableSpeed(_speed)) _speed = 1;
    m_turnTimeLeft = m_turnDistance / _speed;
}

void cMoveTask::turnObject() {
    if (!m_mover) return;
    const Float dt = frameTime();
    const Float current = m_mover->getYaw();
    const Float diff = cUtils::getAngleDifference(current, m_targetYaw);
    // Returning here also leaves the turn time uncounted while the object already faces its
    // target.
    if (diff == 0 || !std::isfinite(diff)) return;
    // A turn time used up completes the turn in this frame; otherwise the share of the remaining
    // angle this frame's time makes of the remaining turn time, never more than all of it.
    const Float share = m_turnTimeLeft > 0 ? std::min(1.0f, dt / m_turnTimeLeft) : 1.0f;
    // With 1 radian and 0.5 seconds left, a frame of 0.1 turns 0.2; the next takes a quarter of
    // the remaining 0.8, again 0.2.
    m_mover->setYaw(current + diff * share);
    m_turnTimeLeft = m_turnTimeLeft > 0 ? m_turnTimeLeft - dt : 0.0f;
}

void cMoveTask::moveForward(Float _dt) {
    m_timeLeft -= _dt;
    if (!m_mover) return;
    const Vector2& at = m_mover->getPosition();
    const Vector2 position(at.x + m_velocity.x * _dt, at.y + m_velocity.y * _dt);
    m_mover->setPosition(position);
    Vector2 destination;
    getDstPosition(destination);
    const Vector2 d(destination.x - position.x, destination.y - position.y);
    const Float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Re-aiming changes only the direction: the time left is not recomputed, so a destination that
    // shifts does not lengthen the leg. Closer than MIN_LEG the old velocity stays, which avoids
    // dividing by almost nothing.
    if (length > MIN_LEG && std::isfinite(length) && usableSpeed(m_speed))
        m_velocity = Vector2(d.x * (m_speed / length), d.y * (m_speed / length));
}

Bool cMoveTask::onProcess() {
    return guard("Bool cMoveTask::onProcess()", [&]() -> Bool {
        const Float dt = frameTime();
        if (m_timeLeft <= 0) {
            m_finished = true;
            return true;
        }
        turnObject();
        moveForward(dt);
        return false;
    });
}
