// cMineGoal: one man of a mill's mining run (type 11): he walks to the mill, joins its unit and
// walks inside to work. Held back while the mill's store is full. It keeps no transaction
// bookkeeping: a cancel ends the whole run (the mill's mining job cleared, the run's other goals
// cancelled and their men, hidden inside, shown and freed).
#pragma once

#include "game/men/Goal.h"

class cMill;

class cMineGoal : public cGoal {
public:
    // Type 11 to the mill's point, its product as the cargo type, not heading for a source.
    explicit cMineGoal(Int _dst = -1, Int _cargo_type = -1);

    // Traced, the base's; the man walks to the mill: taken. A walk that cannot start cancels.
    Bool assign(cMan* _man) override;
    // Traced. With the mill there its mining job is cleared and the man shown again; a mill that
    // is gone writes "cMineGoal::cancel(): mill cannot be destroyed be enemy" to the log "error".
    // Then the base cancel, and the run's other men let go of their goals.
    void cancel() override;
    // Held while a mill at the destination has no room in its store.
    Bool filter(Long _current_transaction) override;
    Bool isIndependent() override { return true; }
    // Traced. With a mill whose run is ordered he joins its unit and walks inside; otherwise
    // (traced) the goal is cancelled.
    void doFinalWork() override;

private:
    // The mill at the destination, else none.
    cMill* getMill();
};
