// cPlayerCatapult: the player's catapult (object type 6), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/Catapult.h"
#include "game/level/graph/ObjectType.h"

class cPlayerCatapult : public cCatapult {
public:
    static constexpr Int TYPE = OT_PLAYER_CATAPULT;

    explicit cPlayerCatapult(Engine::cView* _parent = nullptr) : cCatapult(_parent) {}

    Int getType() override { return TYPE; }
};
