// cWoodMill: the wood mill (object type 12, "GameLogic/WoodMill.xml"), a mill of wood whose levels 1 to 5
// need the plans 11 to 15; a starting run plays "wood_process_<level>", and the step to its last
// level gives award 1.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cWoodMill : public cMill {
public:
    static constexpr Int TYPE = OT_WOOD_MILL;
    static constexpr Int FIRST_PLAN = 11;
    static constexpr Int LAST_LEVEL_AWARD = 1;
    static constexpr const char* SOUND_PREFIX = "wood_process";

    explicit cWoodMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::WOOD; }
    // Levels 1 to 5: the plans 11 to 15; any other level: -1.
    Int getUpgradePlanId(Int _level) override { return planOfLevel(FIRST_PLAN, _level); }
    // "wood_process_" and the level, played once.
    void startMiningSound() override { playMiningSound(SOUND_PREFIX); }
    // The mill's rise; award 1 when it reached the last level.
    void upgrade() override { upgradeWithAward(LAST_LEVEL_AWARD); }
};
