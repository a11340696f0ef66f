// cPrayAndWaitToReturn: a praying enemy who is to carry an idol off waits his turn, then is put at
// his way point, marked captured, sent home and shows the n-th "walk_and_pray_" look.
#pragma once

#include "game/men/TaskDealer.h"

class cEnemyMan;

class cPrayAndWaitToReturn : public cTaskDealer::cTask {
public:
    cPrayAndWaitToReturn(cEnemyMan* _enemy, Float _wait_time, Int _animation);

    // The wait counts down by the frame time; finished once it is 0 or less.
    Bool onProcess() override;
    // The sound stops; he stands at his way point, captured, heads home with the carrying look.
    void onEnd() override;

    Float getWaitTime() const { return m_waitTime; }
    Int getAnimation() const { return m_animation; }

private:
    cEnemyMan* m_enemy;
    Float m_waitTime;
    Int m_animation;
};
