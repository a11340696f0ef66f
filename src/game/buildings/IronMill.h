// cIronMill: the iron mill (object type 10), as far as the level world uses it until its
// subsystem builds it: it answers its id and its product.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cIronMill : public cMill {
public:
    static constexpr Int TYPE = OT_IRON_MILL;

    explicit cIronMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::IRON; }
};
