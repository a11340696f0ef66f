// A crew that does the men's work at once, for tests of what a job is made of where walking only
// hides what they check. It records every goal the level's goal list has listed (its type, source,
// destination, cargo type, index, transaction and owner, as it was posted), looking at the list
// whenever it is asked; and it carries out one transaction's pending goals at once through the
// units' own operations: a delivery takes its goods from what its provider locked for it and hands
// them to the unit at its destination (the unit turning to state 2 with the last, as a man's
// unloading turns it), a work goal places a man in the unit and calls its upgrade. The goods only
// move, so the level's goods ledger holds.
//
//   recording ...... record, posted, postedOf, forget
//   carrying out ... carryOut, crewMen
#pragma once

#include "game/buildings/Building.h"
#include "game/level/CargoStorage.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace TestSupport {

// A goal as it stood in the list when the crew first saw it.
struct sPostedGoal {
    Int type = -1;
    Int src = -1;
    Int dst = -1;
    Int cargoType = -1;
    Int index = 0;
    Long transaction = -1;
    cUpgradableUnit* owner = nullptr;
    // Only compared: it may be gone.
    const cGoal* goal = nullptr;
};

class cInstantCrew {
public:
    // The crew of the running level screen; what the list holds now counts as seen, unrecorded.
    cInstantCrew() { m_listed = listedNow(); }

    // ---- recording --------------------------------------------------------------------------------

    // The goals listed now that were not listed at the last look are recorded, oldest first.
    void record() {
        cGoalsList* list = goalsList();
        if (!list) return;
        const cGoalsList::GOALS& goals = list->getGoals();
        // The list keeps its newest goal at the front.
        for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
            cGoal* goal = *it;
            if (m_listed.count(goal)) continue;
            m_posted.push_back({goal->getType(), goal->getSrcPoint(), goal->getDstPoint(), goal->getCargoType(),
                                goal->getIndex(), goal->getTransaction(), goal->getOwner(), goal});
        }
        m_listed = listedNow();
    }
    // Every goal recorded so far, in the order they were posted.
    const std::vector<sPostedGoal>& posted() {
        record();
        return m_posted;
    }
    // Those of one transaction, and of one type when it is given.
    std::vector<sPostedGoal> postedOf(Long _transaction, Int _type = -1) {
        std::vector<sPostedGoal> out;
        for (const sPostedGoal& goal : posted())
            if (goal.transaction == _transaction && (_type < 0 || goal.type == _type)) out.push_back(goal);
        return out;
    }
    // The record starts again from what the list holds now.
    void forget() {
        record();
        m_posted.clear();
    }

    // ---- carrying out -----------------------------------------------------------------------------

    // The transaction's pending goals carried out, deliveries first, each kind oldest first; they
    // leave the list. A delivery whose provider or unit is gone, or whose provider has nothing
    // locked for it, fails the test and is left listed. Answers the number carried out.
    Int carryOut(Long _transaction) {
        record();
        cGoalsList* list = goalsList();
        if (!list) {
            ADD_FAILURE() << "no level runs";
            return 0;
        }
        std::vector<cGoal*> deliveries, work;
        const cGoalsList::GOALS& goals = list->getGoals();
        for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
            cGoal* goal = *it;
            if (goal->getTransaction() != _transaction || goal->isEnded()) continue;
            if (goal->getType() == GT_DELIVERY)
                deliveries.push_back(goal);
            else if (goal->getType() == GT_UPGRADE)
                work.push_back(goal);
        }
        Int done = 0;
        for (cGoal* goal : deliveries)
            if (deliver(*list, goal)) ++done;
        for (cGoal* goal : work)
            if (doWork(*list, goal)) ++done;
        m_listed = listedNow();
        return done;
    }
    // The men the crew placed in units, which stay on the level as free men; a crew man is placed
    // again in a unit he is not at work in.
    const std::vector<Engine::cViewHandle<cFriendMan>>& crewMen() const { return m_men; }

private:
    static cTacticMap* map() { return cTacticMap::instance(); }
    static cGoalsList* goalsList() { return map() ? map()->getGoalsList() : nullptr; }
    std::set<const cGoal*> listedNow() const {
        std::set<const cGoal*> out;
        if (cGoalsList* list = goalsList())
            for (cGoal* goal : list->getGoals()) out.insert(goal);
        return out;
    }
    static cUpgradableUnit* unitAt(Int _point) {
        return dynamic_cast<cUpgradableUnit*>(map()->getPointObjects(_point, nullptr));
    }
    // The goal is done: out of the list and into the level's graveyard.
    static void dispose(cGoalsList& _list, cGoal* _goal) {
        _list.removeGoal(_goal);
        map()->buryGoal(_goal);
    }

    Bool deliver(cGoalsList& _list, cGoal* _goal) {
        const Int type = _goal->getCargoType();
        const Int amount = static_cast<cDeliveryGoal*>(_goal)->getAmount();
        cBuilding* provider = map()->getPointObjects(_goal->getSrcPoint(), nullptr);
        cUpgradableUnit* unit = unitAt(_goal->getDstPoint());
        if (!provider || !unit || !cCargoStorage::isResourceType(type)) {
            ADD_FAILURE() << "a delivery of transaction " << _goal->getTransaction() << " from point "
                          << _goal->getSrcPoint() << " to point " << _goal->getDstPoint() << " has no provider or unit";
            return false;
        }
        const Int taken = provider->unlockResourceItems(type, amount);
        if (taken != amount) {
            ADD_FAILURE() << "the provider at point " << _goal->getSrcPoint() << " had " << taken << " of " << amount
                          << " items of type " << type << " locked for a delivery";
            provider->lockResourceItems(type, taken);
            return false;
        }
        const Int before = unit->getDelivered().getCargo()[type];
        unit->addUpgradeResources(type, taken);
        // What the unit's store had no room for is dropped, as a man's unloading drops it.
        const Int kept = unit->getDelivered().getCargo()[type] - before;
        if (taken > kept) map()->bookDroppedGoods(type, taken - kept);
        if (unit->getUnitState() == 1 && unit->isEnoughForUpgrade()) unit->setUpgradingState();
        dispose(_list, _goal);
        return true;
    }

    Bool doWork(cGoalsList& _list, cGoal* _goal) {
        cUpgradableUnit* unit = unitAt(_goal->getDstPoint());
        if (!unit) {
            ADD_FAILURE() << "a work goal of transaction " << _goal->getTransaction() << " has no unit at point "
                          << _goal->getDstPoint();
            return false;
        }
        // A crew man not at work in the unit, else a new one on the unit's point.
        const std::vector<cMan*> inside = unit->getMen();
        cFriendMan* man = nullptr;
        for (const Engine::cViewHandle<cFriendMan>& crew : m_men)
            if (crew.isValid() && std::find(inside.begin(), inside.end(), crew.get()) == inside.end()) {
                man = crew.get();
                break;
            }
        if (!man) {
            man = map()->setUpInitMan(_goal->getDstPoint());
            m_men.emplace_back(man);
        }
        dispose(_list, _goal);
        unit->addMan(man);
        unit->upgrade();
        return true;
    }

    std::vector<sPostedGoal> m_posted;
    std::set<const cGoal*> m_listed;
    std::vector<Engine::cViewHandle<cFriendMan>> m_men;
};

} // namespace TestSupport
