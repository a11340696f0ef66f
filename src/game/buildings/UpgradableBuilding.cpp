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

String cUpgradableBuilding::getVisualStateName() { return "wait_state_upgrade_" + toString(getUpgradeLevel()); }
