// The idol.
#include "game/buildings/Idol.h"

#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

Bool cIdol::createUpgradeGoals() {
    return guard("Bool cIdol::createUpgradeGoals()", [&] { return createStepGoals(); });
}
