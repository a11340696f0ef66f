// cEnemyWalkTask: the enemy man's walk along one edge of his route (task type 2): the friend's walk
// with a prayer at an idol (he kneels, stands still for its time and stands up again), the enemy's
// gates, and the way back to his bunker at a player's fence or before a bridge place.
#pragma once

#include "game/men/tasks/ManWalkTask.h"

class cEnemyWalkTask : public cManWalkTask {
public:
    // Task type 2.
    cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src);

    // As the friend's walk.
    void onStart() override;
    // While he prays he stands still until its time is used up, then his pitch goes back to the
    // saved one; otherwise the friend's frame.
    Bool onProcess() override;
    // The task's sound stops and his point becomes the next of the route. A point with a player's
    // fence sends him home to his bunker, and so does a bridge place (type 10 or 12) as the next
    // edge; otherwise the next edge's walk, or at the route's end his decision (no waiting look,
    // no cancelled goal looked at).
    void onEnd() override;
    // Nothing for a man carried off with an idol; otherwise he kneels (pitch + pi/2) and prays for
    // that time.
    void prayIdol(Float _time) override;
    // The friend's gates, with the enemy's gates of the way points.
    void checkGates() override;

private:
    // Home to his bunker, when he is an enemy man.
    void returnToBunker();
};
