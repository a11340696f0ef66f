// The upgrade goal.
#include "game/men/UpgradeGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"

using namespace Engine;

// Takes one man from assignment to his place at a building. filter says whether the goal must
// wait, assign records the man and starts his walk, and doFinalWork joins him to the unit. Each
// step looks the site up again at the destination point, so no pointer to a vanished building is
// kept.
cUpgradeGoal::cUpgradeGoal(Int _dst) {
    setType(GT_UPGRADE);
    setDstPoint(_dst);
}

cUpgradableUnit* cUpgradeGoal::getSiteUnit() { return dynamic_cast<cUpgradableUnit*>(getLevelObject(getDstPoint())); }

Bool cUpgradeGoal::walkMan(cMan* _man, Int _point) {
    // The man who held it before (when another takes it over) keeps it should the walk fail.
    cMan* previous = getMan();
    setMan(_man);
    if (_man->walkTo(_point, isHeadingForSource())) return true;
    // If B cannot walk while A held the goal, A is its man again before assign cancels it.
    setMan(previous);
    return false;
}

Bool cUpgradeGoal::assign(cMan* _man) {
    return guard("Bool cUpgradeGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cUpgradeGoal::assign()");
        cGoal::assign(_man);
        if (isEnded() || !_man) return false;
        if (walkMan(_man, getDstPoint())) return true;
        cancel();
        return false;
    });
}

Bool cUpgradeGoal::filter(Long _current_transaction) {
    cLevelObject* object = getLevelObject(getDstPoint());
    if (!object) return false;
    // Tested before the transaction, so a building in state 1 holds back even the goals of the
    // current one.
    if (auto* unit = dynamic_cast<cUpgradableUnit*>(object); unit && unit->getUnitState() == 1) return true;
    if (_current_transaction == -1) return false;
    // With transaction 5 current, a goal of 5 is offered and one of 6 is held; -1 above means that
    // none is current.
    return getTransaction() != _current_transaction;
}

void cUpgradeGoal::doFinalWork() {
    guard("void cUpgradeGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cUpgradableUnit* unit = getSiteUnit();
        auto* man = dynamic_cast<cFriendMan*>(getMan());
        if (!unit || !man) {
            cancel();
            return;
        }
        unit->addMan(man);
        man->waitForUpgradingColleagues(unit);
    });
}

void cUpgradeGoal::cancel() {
    guard("void cUpgradeGoal::cancel()", [&] {
        if (isEnded()) return;
        if (cUpgradableUnit* unit = getSiteUnit()) unit->finishUpgrade();
        cGoal::cancel();
    });
}
