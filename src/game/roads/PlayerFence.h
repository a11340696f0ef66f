// cPlayerFence: the player's fence (object type 3), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/roads/Fence.h"
#include "game/level/graph/ObjectType.h"

class cPlayerFence : public cFence {
public:
    static constexpr Int TYPE = OT_PLAYER_FENCE;

    explicit cPlayerFence(Engine::cView* _parent = nullptr) : cFence(_parent) {}

    Int getType() override { return TYPE; }
};
