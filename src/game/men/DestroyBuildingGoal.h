// cDestroyBuildingGoal (type 6): the enemy walks to a building and plants a bomb there.
#pragma once

#include "game/men/EnemyGoal.h"

class cDestroyBuildingGoal : public cEnemyGoal {
public:
    explicit cDestroyBuildingGoal(Int _dst);

    void onDst() override;
    // The building gone: cancelled. Else his bunker's attack icon, and he plants the bomb.
    void doFinalWork() override;
};
