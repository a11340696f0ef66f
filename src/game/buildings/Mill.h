// cMill: the base of the four mills; it answers the mill id (21), which no made object has, as far as the level world uses it until its
// subsystem builds it: it answers its id and counts the crew men who have walked inside.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cMill : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_MILL;

    explicit cMill(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // A crew man has walked inside: counted.
    void manWantsToStartWorking() { ++m_menInside; }
    Int getMenInside() const { return m_menInside; }

private:
    Int m_menInside = 0;
};
