// cIdol: the idol (object type 5), as far as the level world uses it until its
// subsystem builds it: it answers its id, and a proposal never built can be taken off the level.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cIdol : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_IDOL;

    explicit cIdol(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // A proposed idol that was never built leaves the level.
    void destroyPhantom() { retirePhantom(); }
};
