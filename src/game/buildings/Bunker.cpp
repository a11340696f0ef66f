// The enemy's bunker: its saved state.
#include "game/buildings/Bunker.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

void cBunker::saveBinState(iArch& _arch) {
    guard("void cBunker::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cBunker::loadBinState(iArch& _arch) {
    guard("void cBunker::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cBunker::transferOwn(iArch& _arch) {
    // Written unsigned, read back as an Int.
    Int taskMen = 0;
    _arch << taskMen;
    checkNoRecords(taskMen, "task men of the bunker");
    short destroyed = m_destroyed ? 1 : 0;
    _arch << destroyed;
    m_destroyed = destroyed != 0;
}
