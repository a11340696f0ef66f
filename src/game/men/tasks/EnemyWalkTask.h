// cEnemyWalkTask: the enemy man's walk along one arc of his path (task type 2): the friend's walk
// with a prayer at an idol, the enemy's gates and the way back to the bunker. Here it walks as the
// friend's walk does; the prayer and the gates do nothing yet.
#pragma once

#include "game/men/tasks/ManWalkTask.h"

class cEnemyWalkTask : public cManWalkTask {
public:
    // Task type 2.
    cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src);

    void onStart() override;
    Bool onProcess() override;
    void onEnd() override;
    void prayIdol(Float _time) override;
    void checkGates() override;
};
