// The market base: its saved state.
#include "game/buildings/Market.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

// Saving and loading share one routine: after the building's own state, transferOwn passes the
// same fields in the same order both ways, so that order is the format.
void cMarket::saveBinState(iArch& _arch) {
    guard("void cMarket::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cMarket::loadBinState(iArch& _arch) {
    guard("void cMarket::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cMarket::transferOwn(iArch& _arch) {
    Int operations = 0;
    _arch << operations;
    checkNoRecords(operations, "operations of the market");
    // Seeded from the member for a save; whatever the local holds afterwards is taken back.
    Int ordered = m_ordered ? 1 : 0;
    _arch << ordered;
    m_ordered = ordered != 0;
}
