// The upgradable building.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

cUpgradableBuilding::cUpgradableBuilding(cView* _parent) : cBuilding(_parent) {
    guard("cUpgradableBuilding::cUpgradableBuilding(cView* _parent)",
        [&] { setProgressBar(new cProgressFloatExt(this)); });
}

void cUpgradableBuilding::loadXML(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadXML(iXML* _xml_doc)", [&] {
        cBuilding::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
    });
}

void cUpgradableBuilding::loadXmlState(iXML* _xml) {
    guard("void cUpgradableBuilding::loadXmlState(iXML* _xml)", [&] {
        cBuilding::loadXmlState(_xml);
        Int level = 0;
        Int minLevel = 0;
        fromString(level, (*_xml)[u"Level"]);
        fromString(minLevel, (*_xml)[u"MinLevel"]);
        setUpgradeLevel(level);
        setSecondValue(minLevel);
    });
}

void cUpgradableBuilding::saveBinState(iArch& _arch) {
    guard("void cUpgradableBuilding::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        cUpgradableUnit::saveBinState(_arch);
    });
}

void cUpgradableBuilding::loadBinState(iArch& _arch) {
    guard("void cUpgradableBuilding::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        cUpgradableUnit::loadBinState(_arch);
    });
}

String cUpgradableBuilding::getVisualStateName() { return "wait_state_upgrade_" + toString(getUpgradeLevel()); }
