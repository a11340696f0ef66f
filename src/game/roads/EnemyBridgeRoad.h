// cEnemyBridgeRoad: the enemy's bridge road (object type 25), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/roads/BridgeRoad.h"
#include "game/level/graph/ObjectType.h"

class cEnemyBridgeRoad : public cBridgeRoad {
public:
    static constexpr Int TYPE = OT_ENEMY_BRIDGE_ROAD;

    explicit cEnemyBridgeRoad(Engine::cView* _parent = nullptr) : cBridgeRoad(_parent) {}

    Int getType() override { return TYPE; }
};
