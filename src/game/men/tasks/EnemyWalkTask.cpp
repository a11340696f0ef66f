// The enemy's walk along an arc of the path.
#include "game/men/tasks/EnemyWalkTask.h"

cEnemyWalkTask::cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src) : cManWalkTask(_man, _index, _is_src) {
    m_type = TASK_ENEMY_WALK;
}

void cEnemyWalkTask::onStart() { cManWalkTask::onStart(); }

Bool cEnemyWalkTask::onProcess() { return cManWalkTask::onProcess(); }

void cEnemyWalkTask::onEnd() { cManWalkTask::onEnd(); }

void cEnemyWalkTask::prayIdol(Float _time) { (void)_time; }

void cEnemyWalkTask::checkGates() {}
