// cIronMill: the iron mill (object type 10, "GameLogic/IronMill.xml"), a mill of iron whose levels 1 to 5
// need the plans 6 to 10; a starting run plays "iron_process_<level>", and the step to its last
// level gives award 3.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cIronMill : public cMill {
public:
    static constexpr Int TYPE = OT_IRON_MILL;
    static constexpr Int FIRST_PLAN = 6;
    static constexpr Int LAST_LEVEL_AWARD = 3;
    static constexpr const char* SOUND_PREFIX = "iron_process";

    explicit cIronMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::IRON; }
    // Levels 1 to 5: the plans 6 to 10; any other level: -1.
    Int getUpgradePlanId(Int _level) override { return planOfLevel(FIRST_PLAN, _level); }
    // "iron_process_" and the level, played once.
    void startMiningSound() override { playMiningSound(SOUND_PREFIX); }
    // The mill's rise; award 3 when it reached the last level.
    void upgrade() override { upgradeWithAward(LAST_LEVEL_AWARD); }
};
