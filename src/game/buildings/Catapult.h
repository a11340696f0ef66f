// cCatapult: the base of the catapults; it answers the player catapult's id (6), as far as the level world uses it until its
// subsystem builds it: it answers its id, and a proposal never built can be taken off the level.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cCatapult : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_PLAYER_CATAPULT;

    explicit cCatapult(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // A proposed catapult that was never built leaves the level, unhovered first.
    void destroyPhantom() {
        unhovered();
        retirePhantom();
    }
};
