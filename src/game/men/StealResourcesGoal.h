// cStealResourcesGoal (type 13): the enemy walks to a store and carries off up to the goal's index
// of units of its goods, money first, then food, wood, stone and iron.
#pragma once

#include "game/men/EnemyGoal.h"

class cStealResourcesGoal : public cEnemyGoal {
public:
    cStealResourcesGoal(Int _dst, Int _amount);

    // The store gone: cancelled. Else the goods taken, a flying number for each kind of them and
    // an enemy attack counted when he got any, and he goes home with them.
    void doFinalWork() override;
};
