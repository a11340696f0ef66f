// cDraggedRoad: the preview of the road the player drags (object type 23), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/roads/Road.h"
#include "game/level/graph/ObjectType.h"

class cDraggedRoad : public cRoad {
public:
    static constexpr Int TYPE = OT_DRAGGED_ROAD;

    explicit cDraggedRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1)
        : cRoad(_parent, _point1, _point2) {}

    Int getType() override { return TYPE; }
};
