// A praying enemy waits his turn to carry an idol off.
#include "game/men/tasks/PrayAndWaitToReturn.h"

#include "game/men/EnemyMan.h"

cPrayAndWaitToReturn::cPrayAndWaitToReturn(cEnemyMan* _enemy, Float _wait_time, Int _animation)
    : m_enemy(_enemy), m_waitTime(_wait_time), m_animation(_animation) {}

Bool cPrayAndWaitToReturn::onProcess() { return true; }
void cPrayAndWaitToReturn::onEnd() {}
