// cBridge: the bridge that is the level's exit (object type 14), as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cBridge : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_BRIDGE;

    explicit cBridge(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
};
