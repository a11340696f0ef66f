// cMill: the base of the four mills; it answers the mill id (21), which no made object has, as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cMill : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_MILL;

    explicit cMill(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
};
