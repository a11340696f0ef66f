// The enemy's goal of praying at an idol.
#include "game/men/PrayGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/Idol.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

// Hands an enemy over to the idol at the destination point when he arrives there. He is added to
// the idol first, so its view update and his praying both find him among its men.
cPrayGoal::cPrayGoal(Int _dst) : cEnemyGoal(GT_PRAY, -1, _dst, 0) {}

void cPrayGoal::doFinalWork() {
    guard("void cPrayGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cEnemyMan* enemy = getEnemyMan();
        if (!enemy) return;
        auto* idol = dynamic_cast<cIdol*>(getLevelObject(getDstPoint()));
        if (!idol) {
            cancel();
            return;
        }
        idol->addMan(enemy);
        idol->updateView(false);
        enemy->pray(idol);
    });
}
