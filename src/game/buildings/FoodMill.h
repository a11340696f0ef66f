// cFoodMill: the food mill (object type 13, "GameLogic/FoodMill.xml"), a mill of food whose levels 1 to 5
// need the plans 16 to 20; a starting run plays "food_process_<level>", and the step to its last
// level gives award 0. It offers the tutorial's tips of building it and of its first run.
#pragma once

#include "game/buildings/Mill.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cFoodMill : public cMill {
public:
    static constexpr Int TYPE = OT_FOOD_MILL;
    static constexpr Int FIRST_PLAN = 16;
    static constexpr Int LAST_LEVEL_AWARD = 0;
    static constexpr const char* SOUND_PREFIX = "food_process";
    // The tips offered at the mill every frame: building it (level 0 only), its build order and its
    // first run (the last at 20 right of it).
    static constexpr Int TIP_BUILD = 8;
    static constexpr Int TIP_BUILD_ORDER = 11;
    static constexpr Int TIP_FIRST_RUN = 12;
    static constexpr Float TIP_FIRST_RUN_DX = 20;

    explicit cFoodMill(Engine::cView* _parent = nullptr) : cMill(_parent) {}

    Int getType() override { return TYPE; }
    Int getProductType() override { return sResourceCargo::FOOD; }
    // Levels 1 to 5: the plans 16 to 20; any other level: -1.
    Int getUpgradePlanId(Int _level) override { return planOfLevel(FIRST_PLAN, _level); }
    // "food_process_" and the level, played once.
    void startMiningSound() override { playMiningSound(SOUND_PREFIX); }
    // The mill's rise; award 0 when it reached the last level.
    void upgrade() override { upgradeWithAward(LAST_LEVEL_AWARD); }
    // The tutorial's tips, then the mill's frame.
    void process() override;
};
