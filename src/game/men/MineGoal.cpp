// The mine goal.
#include "game/men/MineGoal.h"

#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "game/buildings/Mill.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"

using namespace Engine;

// Sends a man to a mill and enrols him there as a worker. The mill is not stored: each step looks
// it up again at the destination point, so one that has gone shows up as null. The goals of a run
// are tied by their transaction, through which the cancel of a held goal reaches the other men.
cMineGoal::cMineGoal(Int _dst, Int _cargo_type) {
    setType(GT_MINE);
    setDstPoint(_dst);
    setCargoType(_cargo_type);
}

cMill* cMineGoal::getMill() { return dynamic_cast<cMill*>(getLevelObject(getDstPoint())); }

Bool cMineGoal::assign(cMan* _man) {
    return guard("Bool cMineGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) map->trace("cMineGoal::assign()");
        cGoal::assign(_man);
        if (isEnded() || !_man) return false;
        cMan* previous = getMan();
        setMan(_man);
        if (_man->walkTo(getDstPoint(), isHeadingForSource())) return true;
        // The previous holder is put back before the cancel, so cancel does not take the man who
        // could not walk for the goal's man.
        setMan(previous);
        cancel();
        return false;
    });
}

Bool cMineGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    cMill* mill = getMill();
    // Without a mill the answer is false, so the goal is offered; doFinalWork then cancels it on
    // arrival.
    return mill && !mill->hasFreeSpace();
}

void cMineGoal::doFinalWork() {
    guard("void cMineGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        if (map) map->trace("cMineGoal::doFinalWork()");
        cMill* mill = getMill();
        cMan* man = getMan();
        // The mill is checked again on arrival, as its mining state may have changed while the man
        // was walking.
        if (!mill || !man || mill->getMiningState() != 1) {
            if (map) map->trace("cMineGoal::doFinalWork(): something goes wrong. Goal will be canceled.");
            cancel();
            return;
        }
        mill->addMan(man);
        mill->incMiningMen(man);
        if (map) map->trace("cMineGoal::doFinalWork(): man successfully was added to mill as worker");
    });
}

void cMineGoal::cancel() {
    guard("void cMineGoal::cancel()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        if (map) map->trace("cMineGoal::cancel()");
        // Read before the mill and the base cancel change anything. A goal that is not held still
        // clears the mill's job, but shows nobody and leaves the other men alone.
        const Bool held = isHeld();
        if (cMill* mill = getMill()) {
            mill->clearTask();
            if (cMan* man = held ? getMan() : nullptr) {
                // He may have been hidden inside the mill.
                man->show();
                man->updateView(false);
            }
        } else if (cLogManager* logs = logManager()) {
            logs->getLog("error", false)->printf("%s", "cMineGoal::cancel(): mill cannot be destroyed be enemy");
        }
        // Read first: the run's goals go, and nothing of this one is read afterwards.
        const Long transaction = getTransaction();
        cGoal::cancel();
        // The run is over: its other men, inside the mill or on their way, let go of their goals.
        if (held && map) map->freeBusyMen(transaction);
    });
}
