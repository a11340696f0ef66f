// A praying enemy waits his turn to carry an idol off.
#include "game/men/tasks/PrayAndWaitToReturn.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/ui/Scavenger.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

cPrayAndWaitToReturn::cPrayAndWaitToReturn(cEnemyMan* _enemy, Float _wait_time, Int _animation)
    : m_enemy(_enemy), m_waitTime(_wait_time), m_animation(_animation) {}

Bool cPrayAndWaitToReturn::onProcess() {
    return guard("Bool cPrayAndWaitToReturn::onProcess()", [&] {
        m_waitTime -= cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        return m_waitTime <= 0;
    });
}

void cPrayAndWaitToReturn::onEnd() {
    guard("void cPrayAndWaitToReturn::onEnd()", [&] {
        cTask::onEnd();
        if (!m_enemy) return;
        m_enemy->setNearWayPointPosition();
        m_enemy->setCaptured(true);
        m_enemy->returnToBunker();
        // Without a bunker the way home destroys him: no look for a man who is gone.
        if (!cScavenger::isDiscarded(m_enemy)) m_enemy->setWalkAndPrayVisualState(m_animation);
    });
}
