// cDestroyRoadGoal (type 7): the enemy walks to the nearer end of a road and cuts it back to the
// other end; on the point of a raised idol that catches men he is caught instead.
#pragma once

#include "game/men/EnemyGoal.h"

class cDestroyRoadGoal : public cEnemyGoal {
public:
    cDestroyRoadGoal(Int _src, Int _dst);

    Bool assign(cMan* _man) override;
    // No road left between the ends: home. A raised, capturing idol at his point: caught. Else he
    // cuts the road, his work is done and the level counts an enemy attack.
    void doFinalWork() override;
};
