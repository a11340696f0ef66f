// The goal base: its fields, the holder, the owner and the level it was made on, its operations, and
// how it is settled once.
#include "game/men/Goal.h"

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/ui/Scavenger.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/Man.h"

#include <algorithm>

using namespace Engine;

Int cGoal::s_liveCount = 0;

cGoal::cGoal() : m_tacticMap(cTacticMap::instance()) { ++s_liveCount; }

cGoal::~cGoal() {
    if (cMan* man = m_man.get()) man->forgetGoal(this);
    if (m_owner) std::erase(m_owner->m_ownedGoals, this);
    if (m_buried)
        if (cTacticMap* map = cTacticMap::instance()) map->unburyGoal(this);
    --s_liveCount;
}

cTacticMap* cGoal::liveMap() const {
    return m_tacticMap && m_tacticMap == cTacticMap::instance() ? m_tacticMap : nullptr;
}

cMan* cGoal::getMan() const { return m_man.get(); }

void cGoal::setMan(cMan* _man) { m_man = _man; }

Bool cGoal::isHeld() const {
    const cMan* man = getMan();
    return man && man->getGlobalGoal() == this;
}

cUpgradableUnit* cGoal::getOwner() const {
    if (!m_owner) return nullptr;
    // A unit that is a view counts only while it is on the level.
    if (m_ownerView.getSerial() != 0) {
        const cView* view = m_ownerView.get();
        if (!view || cScavenger::isDiscarded(view)) return nullptr;
    }
    return m_owner;
}

void cGoal::setOwner(cUpgradableUnit* _owner) {
    if (_owner == m_owner) return;
    if (m_owner) std::erase(m_owner->m_ownedGoals, this);
    m_owner = _owner;
    m_ownerView.reset();
    if (!_owner) return;
    if (auto* view = dynamic_cast<cView*>(_owner)) m_ownerView = view;
    _owner->m_ownedGoals.push_back(this);
}

void cGoal::traceGoalInfo() {
    if (cTacticMap* map = liveMap()) logGoalInfo(map->getTraceLog());
}

Bool cGoal::assign(cMan* _man) {
    return guard("Bool cGoal::assign(cMan* _man)", [&]() -> Bool {
        if (cTacticMap* map = liveMap()) {
            map->trace("cGoal::assign(): try to assign goal {} to man {}.", this, _man);
            traceGoalInfo();
        }
        return false;
    });
}

void cGoal::cancel() {
    guard("void cGoal::cancel()", [&] {
        if (m_ended) return;
        cTacticMap* map = liveMap();
        if (map) {
            map->trace("cGoal::cancel(): cancel goal {}", this);
            map->trace("cGoal::cancel(): goal type = {}", m_type);
            map->trace("cGoal::cancel(): goal transaction id = {}", m_transaction);
            map->trace("cGoal::cancel(): goal src point = {}", m_srcPoint);
            map->trace("cGoal::cancel(): goal dst point = {}", m_dstPoint);
            map->trace("cGoal::cancel(): goal's cargo type = {}", m_cargoType);
        }
        // Ended before anything is called out: whatever the steps below reach comes back to an
        // ended goal.
        const Bool held = isHeld();
        end();
        if (!held) return;
        cMan* man = getMan();
        if (map) map->trace("cGoal::cancel(): man = {}", man);
        if (isIndependent()) deleteTransaction();
        // What he still carries leaves the level with the goal.
        sResourceCargo& cargo = man->getCargo();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            if (map && cargo[type] > 0) map->bookDroppedGoods(type, cargo[type]);
            cargo[type] = 0;
        }
        man->setGlobalGoal(nullptr);
        man->arrange();
    });
}

void cGoal::execute() {
    guard("void cGoal::execute()", [&] {
        if (m_ended) return;
        if (cTacticMap* map = liveMap()) map->trace("cGoal::execute()");
        if (m_cancelled)
            cancel();
        else if (m_headingForSource)
            onSrc();
        else
            onDst();
    });
}

void cGoal::onSrc() {
    guard("void cGoal::onSrc()", [&] {
        if (m_ended) return;
        if (cTacticMap* map = liveMap()) {
            map->trace("cGoal::onSrc(): man came to goal src point, man = {}, goal = {}", getMan(), this);
            traceGoalInfo();
        }
    });
}

void cGoal::onDst() {
    guard("void cGoal::onDst()", [&] {
        if (m_ended) return;
        cTacticMap* map = liveMap();
        if (map) {
            map->trace("cGoal::onDst(): man came to goal dst point, man = {}, goal = {}", getMan(), this);
            traceGoalInfo();
        }
        cMan* man = getMan();
        if (mustBeArranged() && man) {
            if (map) map->trace("cGoal::onDst(): man must be arranged before");
            man->arrange();
            return;
        }
        doFinalWork();
    });
}

void cGoal::logGoalInfo(iLog* _log) {
    if (!_log) return;
    for (const String& line : {format("goal address = {}", this), format("goal type = {}", m_type),
             format("goal transaction id = {}", m_transaction), format("goal src point = {}", m_srcPoint),
             format("goal dst point = {}", m_dstPoint), format("goal's cargo type = {}", m_cargoType),
             format("goal index = {}", m_index)})
        _log->printf("%s", line.c_str());
}

cLevelObject* cGoal::getLevelObject(Int _point) {
    cTacticMap* map = liveMap();
    return map ? map->getLevelObject(_point) : nullptr;
}

void cGoal::deleteTransaction() {
    guard("void cGoal::deleteTransaction()", [&] {
        // The goal may be one of its transaction's pending goals: nothing of it is read afterwards.
        cTacticMap* map = liveMap();
        if (!map) return;
        if (cGoalsList* list = map->getGoalsList()) list->deleteTransaction(m_transaction);
        map->updateView(false);
    });
}

void cGoal::end() {
    if (m_ended) return;
    m_ended = true;
    setOwner(nullptr);
    if (isHeld()) return;
    // Nobody holds it: it is nobody's once it leaves the list.
    m_man.reset();
    cTacticMap* map = liveMap();
    if (!map) return;
    if (cGoalsList* list = map->getGoalsList()) list->removeGoal(this);
    map->buryGoal(this);
}

void cGoal::endJob() {
    guard("void cGoal::endJob()", [&] {
        cTacticMap* map = liveMap();
        if (!map) return;
        // Read first: the transaction's other goals go, and nothing of them is read afterwards.
        const Long transaction = m_transaction;
        deleteTransaction();
        map->freeBusyMen(transaction);
    });
}
