// The goal base: its fields, the holder and the level it was made on, its operations.
#include "game/men/Goal.h"

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"

using namespace Engine;

// Runs the default course of a man's job: execute() chooses between cancel, arrival at the source
// and arrival at the destination, and the last leads to the final work or to an arrangement before
// it. Assign, cancel and final work raise their counter before they call their script. The level
// is used through liveMap(), which may give none, so the steps that need it are skipped or return
// null.
Int cGoal::s_liveCount = 0;

cGoal::cGoal() : m_tacticMap(cTacticMap::instance()) { ++s_liveCount; }

// The man and the graveyard may both still point at this goal, so each is told before the memory
// goes; a buried goal left in the graveyard would be deleted a second time.
cGoal::~cGoal() {
    if (cMan* man = m_man.get()) man->forgetGoal(this);
    if (m_buried)
        if (cTacticMap* map = cTacticMap::instance()) map->unburyGoal(this);
    --s_liveCount;
}

// Compares addresses and never follows the stored pointer, because the level may be gone while the
// goal lives on.
cTacticMap* cGoal::liveMap() const {
    return m_tacticMap && m_tacticMap == cTacticMap::instance() ? m_tacticMap : nullptr;
}

cMan* cGoal::getMan() const { return m_man.get(); }

void cGoal::setMan(cMan* _man) { m_man = _man; }

Bool cGoal::assign(cMan* _man) {
    ++m_assignCount;
    return m_assignScript ? m_assignScript(*this, _man) : false;
}

void cGoal::cancel() {
    m_cancelled = true;
    ++m_cancelCount;
    if (m_cancelScript) m_cancelScript(*this);
}

void cGoal::execute() {
    guard("void cGoal::execute()", [&] {
        if (cTacticMap* map = liveMap()) map->trace("cGoal::execute()");
        // The mark wins over the heading, so a goal marked through setCancelled() during a walk
        // still gets its cancel() when the man stops.
        if (m_cancelled)
            cancel();
        else if (m_headingForSource)
            onSrc();
        else
            onDst();
    });
}

Bool cGoal::filter(Long _current_transaction) {
    return m_filterScript ? m_filterScript(*this, _current_transaction) : false;
}

void cGoal::doFinalWork() {
    ++m_finalWorkCount;
    if (m_finalWorkScript) m_finalWorkScript(*this);
}

void cGoal::onSrc() {
    ++m_srcCount;
    if (cTacticMap* map = liveMap())
        map->trace("cGoal::onSrc(): man came to goal src point, man = {}, goal = {}", getMan(), this);
}

void cGoal::onDst() {
    guard("void cGoal::onDst()", [&] {
        ++m_dstCount;
        cTacticMap* map = liveMap();
        if (map) map->trace("cGoal::onDst(): man came to goal dst point, man = {}, goal = {}", getMan(), this);
        cMan* man = getMan();
        // An arranged man leaves without final work in this call; a goal without a man goes
        // straight on to it.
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
