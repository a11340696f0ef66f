// cEnemyDestroyRoad: an enemy man cuts a player road (task type 3). He makes the road builder's walk
// from his goal's source to its destination while the looping sound "destroy_road" plays and the
// road between the two points, looked up again every frame, shrinks from its far end back to where
// he is meant to be. Arrived (or aborted because the arc was given up), the attack mark on his
// target goes, the road between the points is deleted, his effects are hidden and he heads home
// from the destination.
//
// Ends that coincide, or lie too close to walk between, are written to the log "error": the road
// between them is deleted all the same and he goes home. A destroying speed that is not above 0 or
// not finite cuts the road within one frame.
#pragma once

#include "game/men/tasks/ManBuildRoadTask.h"

class cEnemyMan;

class cEnemyDestroyRoad : public cManBuildRoadTask {
public:
    static constexpr const char* SOUND = "destroy_road";

    // Type 3, no unit; the maker sets the two ends from the goal (setPoints).
    explicit cEnemyDestroyRoad(cEnemyMan* _enemy);

    // The road work task's start; ends that coincide or stand too close are logged and leave no
    // walk, so the next step ends the task.
    void onStart() override;
    // The road work task's step; at once finished without a walk.
    Bool onProcess() override;
    // The sound stops, the attack mark goes, the road between the ends is deleted even after an
    // abort, his effects are hidden, his point becomes the destination and he heads home. Once.
    void onEnd() override;

    // The looping "destroy_road", kept as the task's sound.
    void startSound() override;
    // The enemy's "destroy_road_speed".
    Float getActionSpeed() override;
    // The sound, his destroying look, where he starts and where the road begins at the source.
    void startBuilding() override;
    // The player road between the ends, when there still is one, cut back to the part ahead of him.
    void processRoad() override;

    cEnemyMan* getEnemy() const { return m_enemy; }
    // The ends left nothing to walk along.
    Bool hasNoWalk() const { return m_noWalk; }

private:
    cEnemyMan* m_enemy;
    Bool m_noWalk = false;
};
