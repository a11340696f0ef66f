// The enemy's goal of planting a bomb.
#include "game/men/DestroyBuildingGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/Bunker.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

// Sends an enemy to a building and starts the planting of a bomb there. The final work merely
// switches him to the planting look; the countdown in cEnemyMan::process then leads to
// onBombPlanted, which gives the bomb to the building and sends him home.
cDestroyBuildingGoal::cDestroyBuildingGoal(Int _dst) : cEnemyGoal(GT_DESTROY_BUILDING, -1, _dst, 0) {}

void cDestroyBuildingGoal::onDst() { cGoal::onDst(); }

void cDestroyBuildingGoal::doFinalWork() {
    guard("void cDestroyBuildingGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cEnemyMan* enemy = getEnemyMan();
        if (!enemy) return;
        if (!getLevelObject(getDstPoint())) {
            cancel();
            return;
        }
        if (cBunker* bunker = enemy->getBunker()) bunker->showAttackIcon(enemy, false);
        enemy->setPlantBombVisualState();
        enemy->setWorkDone(true);
    });
}
