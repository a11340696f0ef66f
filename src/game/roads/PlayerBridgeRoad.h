// cPlayerBridgeRoad: the player's bridge road (object type 24), as far as the level world uses it until its
// subsystem builds it: it answers its id, and its builders' ends open the bridges it belongs to.
#pragma once

#include "game/roads/BridgeRoad.h"
#include "game/level/graph/ObjectType.h"

class cPlayerBridgeRoad : public cBridgeRoad {
public:
    static constexpr Int TYPE = OT_PLAYER_BRIDGE_ROAD;

    explicit cPlayerBridgeRoad(Engine::cView* _parent = nullptr) : cBridgeRoad(_parent) {}

    Int getType() override { return TYPE; }
    // One builder has finished: counted; at the men its step needs, every bridge road of its plan
    // not yet built that is this one or ordered with it rises one level with its arcs opened (built
    // player bridge road at both ends) and its step finished, the connection maps are made again and
    // the level is told that bridge roads changed.
    void upgrade() override;
};
