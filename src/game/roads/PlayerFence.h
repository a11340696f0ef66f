// cPlayerFence: the player's fence (object type 3), as far as the level world uses it until its
// subsystem builds it: it answers its id, and its builders' ends finish the wall it belongs to.
#pragma once

#include "game/roads/Fence.h"
#include "game/level/graph/ObjectType.h"

class cPlayerFence : public cFence {
public:
    static constexpr Int TYPE = OT_PLAYER_FENCE;

    explicit cPlayerFence(Engine::cView* _parent = nullptr) : cFence(_parent) {}

    Int getType() override { return TYPE; }
    // One builder has finished: counted; at the men its step needs, every fence of its plan not yet
    // built that is this one or ordered with it rises one level with its arcs closed (built player
    // fence at both ends) and its step finished, the connection maps are made again and the level is
    // told that fences changed.
    void upgrade() override;
};
