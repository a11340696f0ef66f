// The enemy's goal of cutting a road.
#include "game/men/DestroyRoadGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/Idol.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyDestroyRoad.h"

using namespace Engine;

// Sends an enemy to one end of a road and gives him the task that cuts it. Assigning goes through
// assignToArc, which may swap the ends, so the final work must read the points from the goal and
// not rely on their original order.
cDestroyRoadGoal::cDestroyRoadGoal(Int _src, Int _dst) : cEnemyGoal(GT_DESTROY_ROAD, _src, _dst, 0) {}

Bool cDestroyRoadGoal::assign(cMan* _man) {
    return guard("Bool cDestroyRoadGoal::assign(cMan* _man)", [&]() -> Bool { return assignToArc(_man); });
}

void cDestroyRoadGoal::doFinalWork() {
    guard("void cDestroyRoadGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        cEnemyMan* enemy = getEnemyMan();
        if (!map || !enemy) return;
        if (!map->isRoadBetween(getSrcPoint(), getDstPoint(), true)) {
            enemy->returnToBunker();
            return;
        }
        auto* idol = dynamic_cast<cIdol*>(getLevelObject(enemy->getCurrentPoint()));
        if (idol && idol->getUpgradeLevel() >= 1 && idol->isCapturing()) {
            enemy->setDistance(0);
            // Caught, he prays there now.
            if (idol->captureEnemy(enemy, idol->getEllipseA())) return;
        }
        auto* task = new cEnemyDestroyRoad(enemy);
        // The source is the end he stands at, so the cut runs from there.
        task->setPoints(getSrcPoint(), getDstPoint());
        enemy->setTask(task);
        enemy->setWorkDone(true);
        ++map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS];
    });
}
