// The enemy's man.
#include "game/men/EnemyMan.h"

#include "game/level/TacticMap.h"

cEnemyMan::cEnemyMan() : cMan(cTacticMap::instance(), PROTOTYPE) {}

Bool cEnemyMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

Bool cEnemyMan::canPushOff() {
    const cTask* task = getTask();
    return !m_noPushOff && !(task && task->getType() == DESTROY_ROAD_TASK);
}
