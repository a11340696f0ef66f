// cRoadEnemy: the enemy's road (object type 2): a road that the player's catapults aim at and that a
// hit removes from the enemy's roads.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/roads/Road.h"

class cRoadEnemy : public cRoad {
public:
    static constexpr Int TYPE = OT_ENEMY_ROAD;

    explicit cRoadEnemy(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1)
        : cRoad(_parent, _point1, _point2) {}

    Int getType() override { return TYPE; }
    Bool isEnemyTarget() override { return true; }
    // The target's damage, then the level map deletes the enemy road between the points.
    void damage() override;
};
