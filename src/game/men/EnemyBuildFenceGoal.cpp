// The enemy's goal of raising an enemy fence or bridge road.
#include "game/men/EnemyBuildFenceGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyBuildFence.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/Fence.h"

using namespace Engine;

// Sends an enemy to a fence or bridge place and gives him the task of raising the unit there.
// Assigning may swap the two ends through assignToArc. On arrival the arc is examined afresh,
// because the place may have changed during his walk.
cEnemyBuildFenceGoal::cEnemyBuildFenceGoal(Int _src, Int _dst) : cEnemyGoal(GT_ENEMY_BUILD_FENCE, _src, _dst, 0) {}

Bool cEnemyBuildFenceGoal::assign(cMan* _man) {
    return guard("Bool cEnemyBuildFenceGoal::assign(cMan* _man)", [&]() -> Bool { return assignToArc(_man); });
}

void cEnemyBuildFenceGoal::doFinalWork() {
    guard("void cEnemyBuildFenceGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cEnemyMan* enemy = getEnemyMan();
        cTacticMap* map = liveMap();
        if (!enemy) return;
        cUpgradableUnit* unit = nullptr;
        const Int src = getSrcPoint();
        const Int dst = getDstPoint();
        // The source indexes the point table directly, so -1 or an index past its end must be
        // stopped here; the unit then stays null and he goes home.
        if (map && src >= 0 && static_cast<std::size_t>(src) < map->getPoints().size()) {
            const Int arc = map->getPoints()[static_cast<std::size_t>(src)].getArcType(dst);
            if (arc == ARC_ENEMY_FENCE_PLACE) {
                if (cFence* fence = map->findFenceByPoints(src, dst, true)) unit = fence;
            } else if (arc == ARC_ENEMY_BRIDGE_PLACE) {
                if (cBridgeRoad* road = findBridgeRoadByPoints(src, dst, true)) unit = road;
            }
        }
        // Level 0 means still unbuilt. A unit already at level 1 or higher gets no second building
        // task.
        if (unit && unit->getUpgradeLevel() == 0) {
            enemy->setTask(new cEnemyBuildFence(enemy, unit));
            enemy->setWorkDone(true);
            return;
        }
        enemy->returnToBunker();
    });
}
