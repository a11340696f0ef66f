// cPrayGoal (type 12): the enemy walks to an idol, takes his place around it and prays.
#pragma once

#include "game/men/EnemyGoal.h"

class cPrayGoal : public cEnemyGoal {
public:
    explicit cPrayGoal(Int _dst);

    // The idol gone: cancelled. Else he joins its unit and prays.
    void doFinalWork() override;
    Bool mustBeArranged() override { return true; }
};
