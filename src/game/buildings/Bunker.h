// cBunker: the enemy's bunker (object type 15), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"

class cBunker : public cBuilding {
public:
    static constexpr Int TYPE = OT_BUNKER;

    explicit cBunker(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}

    Int getType() override { return TYPE; }
};
