// cBuildFenceGoal: one builder of a player fence's wall (type 0), working for the fence's unit. He
// walks to the end of the fence's wall nearest him, joins the unit there and raises the fence.
// Held back while the goods are awaited; without an owner it is marked cancelled, offered, and its
// assign lets it go (out of the goal list), so that newer goals are handed out behind it.
#pragma once

#include "game/men/BuildRoadGoal.h"

class cFence;

class cBuildFenceGoal : public cBuildRoadGoal {
public:
    // A build goal of type 0 to the point, working for the fence's unit.
    cBuildFenceGoal(Int _dst, cUpgradableUnit* _owner);

    // Traced, the base's; an owner that is no fence cancels. The destination becomes the wall's
    // end nearest the man and he walks there; a walk that cannot start cancels.
    Bool assign(cMan* _man) override;
    // Without an owner marked cancelled and offered; held while the owner awaits goods.
    Bool filter(Long _current_transaction) override;
    // He joins the fence's unit and builds it; an owner that is no fence lets him wait.
    void doFinalWork() override;

protected:
    // Traced with the text, the base's; an owner that is not of the kind cancels. Otherwise the
    // destination becomes the point the finder answers and the man walks there; a walk that
    // cannot start cancels.
    template <class tUnit, class tFind>
    Bool assignTo(cMan* _man, const char* _trace, tFind _find);
};
