// cRoadEnemy: the enemy's road (object type 2), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/roads/Road.h"
#include "game/level/graph/ObjectType.h"

class cRoadEnemy : public cRoad {
public:
    static constexpr Int TYPE = OT_ENEMY_ROAD;

    explicit cRoadEnemy(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1)
        : cRoad(_parent, _point1, _point2) {}

    Int getType() override { return TYPE; }
    // The player's catapults aim at it.
    Bool isEnemyTarget() override { return true; }
};
