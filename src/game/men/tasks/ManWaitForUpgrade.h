// cManWaitForUpgrade: a man who came to work on an upgradable unit waits there until every man of
// his job has come. The unit is looked up at its way point every frame: when none stands there any
// more, or its upgrade was ended meanwhile (state 0), he gives up and his goal is cancelled; when
// the unit reports enough men for his goal, he starts the work of every man of his job at once.
#pragma once

#include "game/men/TaskDealer.h"

class cMan;
class cTacticMap;
class cUpgradableUnit;

class cManWaitForUpgrade : public cTaskDealer::cTask {
public:
    // The unit's way point is taken now.
    cManWaitForUpgrade(cMan* _man, cUpgradableUnit* _unit);

    // Finished when the unit at the point is gone or reset (aborted), or has enough men.
    Bool onProcess() override;
    // Not aborted: the unit at the point hires every man of his job (each starts his work);
    // aborted: the goal he still holds is cancelled.
    void onEnd() override;

    Int getUnitPoint() const { return m_unitPoint; }
    Bool isAborted() const { return m_aborted; }

private:
    // The upgradable unit standing at the point now, none when none is (or the level is gone).
    cUpgradableUnit* unitAtPoint() const;

    cMan* m_man;
    Int m_unitPoint = -1;
    Bool m_aborted = false;
    cTacticMap* m_tacticMap = nullptr;
};
