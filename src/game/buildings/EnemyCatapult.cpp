// The enemy's catapult: its level-file entry and its saved state.
#include "game/buildings/EnemyCatapult.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

void cEnemyCatapult::loadXmlState(iXML* _xml) {
    guard("void cEnemyCatapult::loadXmlState(iXML* _xml)", [&] {
        cUpgradableBuilding::loadXmlState(_xml);
        setUpgradeLevel(1);
    });
}

void cEnemyCatapult::saveBinState(iArch& _arch) {
    guard("void cEnemyCatapult::saveBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cEnemyCatapult::loadBinState(iArch& _arch) {
    guard("void cEnemyCatapult::loadBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cEnemyCatapult::transferOwn(iArch& _arch) {
    // The flags travel as 16-bit values; any value but 0 reads as set.
    short repeat = m_repeat ? 1 : 0;
    short isArc = m_isArc ? 1 : 0;
    _arch << m_clock << m_startTime << m_delay << repeat << isArc << m_srcPoint << m_dstPoint;
    m_repeat = repeat != 0;
    m_isArc = isArc != 0;
}
