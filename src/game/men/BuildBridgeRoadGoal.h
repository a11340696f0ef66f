// cBuildBridgeRoadGoal: one builder of a player bridge road (type 15), working for the bridge
// road's unit: he walks to its end nearest him, joins the unit and works on it. Held back and let
// go as the fence's build goal.
#pragma once

#include "game/men/BuildFenceGoal.h"

class cBuildBridgeRoadGoal : public cBuildFenceGoal {
public:
    // A build goal of type 15 to the point, working for the bridge road's unit.
    cBuildBridgeRoadGoal(Int _dst, cUpgradableUnit* _owner);

    // As the fence's, to the bridge road's nearest end.
    Bool assign(cMan* _man) override;
    // He joins the bridge road's unit and works on it; an owner that is no bridge road lets him
    // wait.
    void doFinalWork() override;
};
