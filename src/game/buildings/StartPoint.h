// cStartPoint: the point the player's men start from (object type 8), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"

class cStartPoint : public cBuilding {
public:
    static constexpr Int TYPE = OT_START_POINT;

    explicit cStartPoint(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}

    Int getType() override { return TYPE; }
};
