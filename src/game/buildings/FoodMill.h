// cFoodMill: the food mill (object type 13), as far as the level world uses it until its
// subsystem builds it: it answers its id and its product.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cFoodMill : public cMill {
public:
    static constexpr Int TYPE = OT_FOOD_MILL;

    explicit cFoodMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::FOOD; }
};
