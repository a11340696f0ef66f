// An enemy man cuts a player road.
#include "game/men/tasks/EnemyDestroyRoad.h"

#include "game/men/EnemyMan.h"

cEnemyDestroyRoad::cEnemyDestroyRoad(cEnemyMan* _enemy) : cManBuildRoadTask(_enemy, nullptr), m_enemy(_enemy) {
    m_type = TASK_ENEMY_DESTROY_ROAD;
}

Bool cEnemyDestroyRoad::onProcess() { return cManBuildRoadTask::onProcess(); }
void cEnemyDestroyRoad::onEnd() {}
void cEnemyDestroyRoad::startSound() {}
Float cEnemyDestroyRoad::getActionSpeed() { return 0; }
void cEnemyDestroyRoad::startBuilding() {}
void cEnemyDestroyRoad::processRoad() {}
