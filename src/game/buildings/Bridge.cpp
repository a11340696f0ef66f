// The level's exit bridge.
#include "game/buildings/Bridge.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

void cBridge::showBridge(Bool _show) {
    ++m_showBridgeCount;
    m_bridgeShown = _show;
}

void cBridge::saveBinState(iArch& _arch) {
    guard("void cBridge::saveBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cBridge::loadBinState(iArch& _arch) {
    guard("void cBridge::loadBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cBridge::transferOwn(iArch& _arch) {
    Int cargoLevels = 0;
    _arch << m_bridgeNumber << cargoLevels;
    checkNoRecords(cargoLevels, "cargo levels of the bridge");
    short loaded = m_loaded ? 1 : 0;
    _arch << m_nextLevel << m_angle << loaded << m_goldTime << m_silverTime << m_elapsedTime;
    m_loaded = loaded != 0;
}
