// The enemy's goal of stealing goods.
#include "game/men/StealResourcesGoal.h"

#include "engine/core/Guard.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/CargoStorage.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"

#include <cmath>

using namespace Engine;

// Takes goods from a store in one go and makes them the enemy's cargo for the way home. The amount
// given at construction becomes the goal's index, which is passed to the store as the limit and
// set to 0 afterwards. The store and the map's totals are refreshed last, once the goods have
// gone.
cStealResourcesGoal::cStealResourcesGoal(Int _dst, Int _amount) : cEnemyGoal(GT_STEAL_RESOURCES, -1, _dst, _amount) {}

void cStealResourcesGoal::doFinalWork() {
    guard("void cStealResourcesGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cEnemyMan* enemy = getEnemyMan();
        if (!enemy) return;
        cLevelObject* target = getLevelObject(getDstPoint());
        auto* store = dynamic_cast<cCargoStorage*>(target);
        if (!target || !store) {
            cancel();
            return;
        }
        const sResourceCargo stolen = store->stealResourceItems(getIndex());
        cTacticMap* map = liveMap();
        // When nothing was taken, no attack is counted and no number flies, yet the enemy still
        // turns back, with an empty cargo.
        if (stolen.getSum(true) > 0) {
            if (map) ++map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS];
            // The numbers stand at +1, -50, +51, -100, +101 around the target.
            Float offset = 1.0f;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                if (stolen[type] <= 0) continue;
                const Vector2 at(target->getPosition().x + offset, target->getPosition().y);
                new cFlyingNumber(target, at, -stolen[type], type, false);
                // The side changes and the distance grows by 50 each time: 1 gives -51, then 101,
                // -151 and 201. Kinds with nothing stolen use up no place.
                offset = -(std::fabs(offset) + 50.0f) * (offset < 0 ? -1.0f : 1.0f);
            }
        }
        setIndex(0);
        enemy->setCargo(stolen[sResourceCargo::MONEY], stolen[sResourceCargo::FOOD], stolen[sResourceCargo::WOOD],
            stolen[sResourceCargo::STONE], stolen[sResourceCargo::IRON]);
        enemy->returnToBunker();
        store->onResourcesChanged();
        if (map) map->updateGlobalResources(true);
    });
}
