// The upgradable building's bomb, its attack and its hit mask.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

cProgressFloatExt* cUpgradableBuilding::getBombProgress() const { return m_bombProgress.get(); }

void cUpgradableBuilding::process() {
    guard("void cUpgradableBuilding::process()", [&] { cBuilding::process(); });
}

void cUpgradableBuilding::loadBombXML(iXML* _xml_doc) { (void)_xml_doc; }

Bool cUpgradableBuilding::degrade(Int _amount) {
    (void)_amount;
    return false;
}

void cUpgradableBuilding::plantBomb(const Vector2& _position, Float _fuse) {
    ++m_plantBombCalls;
    m_bombPosition = _position;
    m_bombFuse = _fuse;
}

void cUpgradableBuilding::explodeBomb() {}

void cUpgradableBuilding::damage() {
    guard("void cUpgradableBuilding::damage()", [&] { cBuilding::damage(); });
}

void cUpgradableBuilding::loadUpgradeMask() {}

Bool cUpgradableBuilding::pointInRect(const Vector2& _point) { return cBuilding::pointInRect(_point); }

void cUpgradableBuilding::hideBomb() {}
