// cLoadGoal: carries goods a mill produced, or a market order received, from there to the closest
// warehouse with room (type 9). At a mill the man walks round to its loading bay first and loads
// there; at a market he loads at once, and a port's or shop's goods go to the start point when no
// warehouse has room. Held back while its market order is still queued (the deal not done yet). It
// keeps no transaction bookkeeping: a cancel ends the whole unloading job. A cancel gives what the
// man carries back to its source, without the capacity test.
#pragma once

#include "game/men/Goal.h"

class cBuilding;

class cLoadGoal : public cGoal {
public:
    // Type 9 from the source to the destination, the cargo type, heading for the source, working
    // for the owner (a market task; none for a mill), not to the start point.
    cLoadGoal(Int _src = -1, Int _dst = -1, Int _cargo_type = -1, cUpgradableUnit* _owner = nullptr);

    // Traced, the base's; the man walks to the source: taken, and for money his capacity becomes
    // the goal's amount. A walk that cannot start cancels.
    Bool assign(cMan* _man) override;
    // What the man carries goes back into the source (a mill's or market's store); a mill's load
    // not yet taken up lowers its count of pending unload goals. Then the base cancel.
    void cancel() override;
    // Held while its owner is a market task that still queues the goal's transaction.
    Bool filter(Long _current_transaction) override;
    Bool isIndependent() override { return true; }
    // At the store: it takes what it has room for ("new_resource" plays) and the man is freed; the
    // rest he keeps and carries on to the next closest warehouse with room, as he does when the
    // store filled up meanwhile (none: cancel). At the start point for a port's or shop's goods,
    // or for money, the store takes all; what it cannot take is booked as dropped.
    void doFinalWork() override;
    // At the source: at a mill with pending unload goals the man walks round to the loading bay
    // (none pending: cancel); at a market he loads and walks to the closest warehouse with room
    // (a port's or shop's goods to the start point when none; other goods are not carried: the
    // goal is cancelled and the warehouses pulse).
    void onSrc() override;

    // At the mill's loading bay: he loads and walks to the closest warehouse with room; no mill
    // with pending goals, no warehouse, or nothing loaded cancels.
    void loadAtBay();

    // The goods go to the level's start point.
    Bool& isToStartPoint() { return m_toStartPoint; }
    void setToStartPoint(Bool _to_start) { m_toStartPoint = _to_start; }

private:
    // The building at the source, else none.
    cBuilding* getSource();
    // He carries the rest on: the next closest warehouse with room; none, or a walk that cannot
    // start, cancels.
    void carryOn();

    Bool m_toStartPoint = false;
};
