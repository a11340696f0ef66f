// The catapult base.
#include "game/buildings/Catapult.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

// Takes the shared upgradable-building keys first, then fills m_damageRadius from "DamageRadius",
// the value getDamageRadius() answers unless a setter replaces it.
void cCatapult::loadXML(iXML* _xml_doc) {
    guard("void cCatapult::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        fromString(m_damageRadius, (*_xml_doc)[u"DamageRadius"]);
    });
}
