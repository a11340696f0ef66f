// cEnemyBuildFenceGoal (type 8): the enemy walks to the nearer end of an enemy fence place or an
// enemy bridge place and raises it.
#pragma once

#include "game/men/EnemyGoal.h"

class cEnemyBuildFenceGoal : public cEnemyGoal {
public:
    cEnemyBuildFenceGoal(Int _src, Int _dst);

    Bool assign(cMan* _man) override;
    // The enemy fence or bridge road of the arc, still unbuilt: he raises it. Otherwise home.
    void doFinalWork() override;
};
