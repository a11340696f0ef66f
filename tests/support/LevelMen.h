// The level's men count set the way a level sets it: its men list made of that many idle friendly
// men (hidden views of the level screen), those of the list before discarded; and a task that
// keeps a man busy.
#pragma once

#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"
#include "game/men/TaskDealer.h"

namespace TestSupport {

inline void setLevelMen(cTacticMap& _map, Int _men) {
    for (const Engine::cViewHandle<cMan>& man : _map.getMen())
        if (cMan* alive = man.get()) Engine::discardAtOnce(alive, ENGINE_WHERE);
    _map.getMen().clear();
    for (Int k = 0; k < _men; ++k) _map.getMen().emplace_back(new cFriendMan());
}

// A task of another kind (5) that never ends: the man who has it is busy.
class cOtherTask : public cTaskDealer::cTask {
public:
    cOtherTask() { m_type = 5; }
    Bool onProcess() override { return false; }
};

} // namespace TestSupport
