// cUpgradeGoal: one man of a building's upgrade step (type 14). He walks to the building, is lined
// up round it and, standing in his place, joins its unit and waits for his colleagues; the step's
// work starts when all are there. Held back while the building still awaits its goods, and while
// another upgrade's goals are being handed out (the dispatcher's current transaction). The base of
// the market goal and of the road, fence and bridge-road build goals.
#pragma once

#include "game/men/Goal.h"

class cUpgradableUnit;

class cUpgradeGoal : public cGoal {
public:
    // Type 14 to the point, not heading for a source, no owner.
    explicit cUpgradeGoal(Int _dst = -1);

    // Traced, the base's; the man walks to the destination: taken. A walk that cannot start
    // cancels the goal.
    Bool assign(cMan* _man) override;
    // With an upgradable unit at the destination its upgrade ends (its men leave it); then the
    // base cancel.
    void cancel() override;
    // Nothing at the destination: offered. Its unit awaiting goods (state 1): held. Otherwise held
    // while another transaction is current.
    Bool filter(Long _current_transaction) override;
    // In his place round the building: he joins its unit and waits for his colleagues; a building
    // that is gone, or no upgradable unit, cancels.
    void doFinalWork() override;
    Bool mustBeArranged() override { return true; }

protected:
    // The man walks to the point with the heading as his is-source flag; false (the man as before)
    // when the walk cannot start.
    Bool walkMan(cMan* _man, Int _point);
    // The upgradable unit standing at the destination, else none.
    cUpgradableUnit* getSiteUnit();
};
