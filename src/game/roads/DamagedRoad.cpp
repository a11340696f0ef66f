// The damaged road.
#include "game/roads/DamagedRoad.h"

#include "engine/core/Guard.h"

void cDamagedRoad::updateView(Bool _hide) {
    (void)_hide;
    Engine::guard("void cDamagedRoad::updateView(Bool _hide)", [&] { cRoad::updateView(true); });
}
