// cEnemyFence: the enemy's fence (object type 4), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/roads/Fence.h"
#include "game/level/graph/ObjectType.h"

class cEnemyFence : public cFence {
public:
    static constexpr Int TYPE = OT_ENEMY_FENCE;

    explicit cEnemyFence(Engine::cView* _parent = nullptr) : cFence(_parent) {}

    Int getType() override { return TYPE; }
};
