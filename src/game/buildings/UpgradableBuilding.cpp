// The upgradable building.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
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
