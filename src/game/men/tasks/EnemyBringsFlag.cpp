// An enemy man carries a medal flag across the level exit.
#include "game/men/tasks/EnemyBringsFlag.h"

#include "game/buildings/Bridge.h"
#include "game/men/Man.h"

cEnemyBringsFlag::cEnemyBringsFlag(cBridge* _bridge, iMovable* _enemy, const Engine::Vector2& _start,
                                   const Engine::Vector2& _end, Int _mode, Bool _keep_quiet)
    : cMoveTask(_enemy, 0, true), m_bridge(_bridge), m_enemy(dynamic_cast<cMan*>(_enemy)), m_start(_start), m_end(_end),
      m_mode(_mode), m_keepQuiet(_keep_quiet) {}

void cEnemyBringsFlag::onStart() {}
void cEnemyBringsFlag::moveForward(Float _dt) { (void)_dt; }
void cEnemyBringsFlag::getDstPosition(Engine::Vector2& _position) { _position = Engine::Vector2(0, 0); }
void cEnemyBringsFlag::onEnd() {}
