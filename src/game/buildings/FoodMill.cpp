// The food mill's frame: the tutorial's tips of building it and of its first run.
#include "game/buildings/FoodMill.h"

#include "engine/core/Guard.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

void cFoodMill::process() {
    guard("void cFoodMill::process()", [&] {
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            if (getUpgradeLevel() == 0) tutorial->checkAndShow(TIP_BUILD, 1, this, true, &offset, 0);
            tutorial->checkAndShow(TIP_BUILD_ORDER, 2, this, true, &offset, 0);
            // At a point beside the mill in place of an offset.
            const Vector2 beside(getPosition().x + TIP_FIRST_RUN_DX, getPosition().y);
            tutorial->checkAndShow(TIP_FIRST_RUN, 2, this, true, &beside, 0);
        }
        cMill::process();
    });
}
