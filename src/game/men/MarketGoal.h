// cMarketGoal: the man who does a market order's deal (type 10), working for the market task (or
// ship) that is its owner. Held back while the order's goods are awaited, while the order is not
// the oldest of its task and while a ship has not docked; at the market he joins the task and
// works on it; a cancel ends the order.
#pragma once

#include "game/men/UpgradeGoal.h"

class cMarketTask;

class cMarketGoal : public cUpgradeGoal {
public:
    // Type 10 to the market's point, working for the task.
    explicit cMarketGoal(cMarketTask* _owner);

    // Traced, then the upgrade goal's; without a task it is cancelled and not taken.
    Bool assign(cMan* _man) override;
    // The task's order of the goal's transaction ends, then the base cancel.
    void cancel() override;
    // Held while the task awaits the order's goods, while the order is not its oldest, and while a
    // ship has not docked (or has left); offered without a task (its assign cancels it).
    Bool filter(Long _current_transaction) override;
    // He joins the task and works on it; without a task the goal is cancelled.
    void doFinalWork() override;
    Bool mustBeArranged() override { return false; }

    // The owner when it is a market task.
    cMarketTask* getMarketTask() const;
};
