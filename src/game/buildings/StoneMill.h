// cStoneMill: the stone mill (object type 11, "GameLogic/StoneMill.xml"), a mill of stone whose levels 1 to 5
// need the plans 1 to 5; a starting run plays "stone_process_<level>", and the step to its last
// level gives award 2.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cStoneMill : public cMill {
public:
    static constexpr Int TYPE = OT_STONE_MILL;
    static constexpr Int FIRST_PLAN = 1;
    static constexpr Int LAST_LEVEL_AWARD = 2;
    static constexpr const char* SOUND_PREFIX = "stone_process";

    explicit cStoneMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::STONE; }
    // Levels 1 to 5: the plans 1 to 5; any other level: -1.
    Int getUpgradePlanId(Int _level) override { return planOfLevel(FIRST_PLAN, _level); }
    // "stone_process_" and the level, played once.
    void startMiningSound() override { playMiningSound(SOUND_PREFIX); }
    // The mill's rise; award 2 when it reached the last level.
    void upgrade() override { upgradeWithAward(LAST_LEVEL_AWARD); }
};
