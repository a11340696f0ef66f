// cWarehouse: the player's warehouse (object type 9), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cWarehouse : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_WAREHOUSE;

    explicit cWarehouse(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
};
