// An enemy man carries a medal flag across the level exit in a straight line.
#include "game/men/tasks/EnemyBringsFlag.h"

#include "engine/core/Guard.h"
#include "game/buildings/Bridge.h"
#include "game/level/Utils.h"
#include "game/men/EnemyMan.h"
#include "game/men/Movable.h"

#include <cmath>

using namespace Engine;

// Moves an enemy from a start to an end position and then does what the mode asks: hides him or
// tells the bridge that the flag has come. onStart sets his look, heading and speed, moveForward
// shifts him step by step, and onEnd settles the outcome. The same object is kept as the mover and
// as a man, the latter null if the cast fails.
cEnemyBringsFlag::cEnemyBringsFlag(
    cBridge* _bridge, iMovable* _enemy, const Vector2& _start, const Vector2& _end, Int _mode, Bool _keep_quiet)
    : cMoveTask(_enemy, 0, true), m_bridge(_bridge), m_enemy(dynamic_cast<cMan*>(_enemy)), m_start(_start), m_end(_end),
      m_mode(_mode), m_keepQuiet(_keep_quiet) {}

void cEnemyBringsFlag::onStart() {
    guard("void cEnemyBringsFlag::onStart()", [&] {
        if (cEnemyMan* enemy = dynamic_cast<cEnemyMan*>(m_enemy)) enemy->setWalkWithFlagVisualState(m_mode);
        const Vector2 leg(m_end.x - m_start.x, m_end.y - m_start.y);
        // A leg no longer than MIN_LEG gives no usable direction, so the target heading stays as
        // it was.
        if (std::sqrt(leg.x * leg.x + leg.y * leg.y) > MIN_LEG) m_targetYaw = cUtils::getVectorAngle(leg);
        // Equal way points ask for the speed on the spot. It is stored before setUpMovement, so
        // that it is in place when the leg is set up.
        if (m_mover) m_speed = m_mover->getMovingSpeed(0, 0);
        setUpMovement(m_start, m_end);
        if (m_mover) m_mover->setPosition(m_start);
    });
}

void cEnemyBringsFlag::moveForward(Float _dt) {
    guard("void cEnemyBringsFlag::moveForward(Float _dt)", [&] {
        m_timeLeft -= _dt;
        if (!m_mover) return;
        const Vector2& at = m_mover->getPosition();
        // A velocity of (20, 0) and a step of 0.5 add 10 to x.
        m_mover->setPosition(Vector2(at.x + m_velocity.x * _dt, at.y + m_velocity.y * _dt));
    });
}

void cEnemyBringsFlag::getDstPosition(Vector2& _position) { _position = Vector2(0, 0); }

void cEnemyBringsFlag::onEnd() {
    guard("void cEnemyBringsFlag::onEnd()", [&] {
        cTask::onEnd();
        cBridge* bridge = m_bridge.get();
        switch (m_mode) {
            case GOLDEN:
                if (m_enemy) m_enemy->hide();
                break;
            case SILVER:
                // Only the silver mode looks at this flag: when quiet, the man is hidden here and
                // the bridge hears nothing.
                if (m_keepQuiet) {
                    if (m_enemy) m_enemy->hide();
                } else if (bridge) {
                    bridge->onSilverFlagBrought();
                }
                break;
            case BLUE:
                if (bridge) bridge->onBlueFlagBrought();
                break;
            default: break;
        }
    });
}
