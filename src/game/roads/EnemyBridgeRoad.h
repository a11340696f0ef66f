// cEnemyBridgeRoad: the enemy's bridge road (object type 25): a bridge place (arcs 12) that an enemy
// builds open (13).
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/roads/BridgeRoad.h"

class cEnemyBridgeRoad : public cBridgeRoad {
public:
    static constexpr Int TYPE = OT_ENEMY_BRIDGE_ROAD;

    explicit cEnemyBridgeRoad(Engine::cView* _parent = nullptr) : cBridgeRoad(_parent) {}

    Int getType() override { return TYPE; }

    // The enemy's building ended: the level rises and the arc between its points becomes an
    // enemy bridge road (13) both ways.
    void upgrade() override;
};
