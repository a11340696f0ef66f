// cEnemyFence: the enemy's fence (object type 4): a fence place (arcs 6) that an enemy raises; once
// raised its arcs close to the player (4).
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/roads/Fence.h"

class cEnemyFence : public cFence {
public:
    static constexpr Int TYPE = OT_ENEMY_FENCE;

    explicit cEnemyFence(Engine::cView* _parent = nullptr) : cFence(_parent) {}

    Int getType() override { return TYPE; }

    // The enemy's building ended: at level 0 the level rises and the arc between its points
    // becomes an enemy fence (4) both ways; a raised fence stays as it is.
    void upgrade() override;
};
