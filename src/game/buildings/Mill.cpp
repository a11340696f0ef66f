// The mill base: its loading bay.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

using namespace Engine;

void cMill::loadXML(iXML* _xml_doc) {
    guard("void cMill::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        Float degrees = 0;
        fromString(degrees, (*_xml_doc)[u"loading_bay_angle"]);
        m_loadingBayAngle = degrees * 0.017453292f;
    });
}
