// cMill: the base of the four mills; it answers the mill id (21), which no made object has, as far as the level world uses it until its
// subsystem builds it: it answers its id, where its loading bay lies on its waiting ellipse, and
// counts the crew men who have walked inside.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cMill : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_MILL;

    explicit cMill(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // The upgradable building's keys, then "loading_bay_angle" (degrees; absent: 0).
    void loadXML(Engine::iXML* _xml_doc) override;
    // The angle on its waiting ellipse at which men take and bring goods, in radians.
    Float getLoadingBayAngle() const { return m_loadingBayAngle; }
    // A crew man has walked inside: counted.
    void manWantsToStartWorking() { ++m_menInside; }
    Int getMenInside() const { return m_menInside; }

private:
    Float m_loadingBayAngle = 0;
    Int m_menInside = 0;
};
