// The building.
#include "game/buildings/Building.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cBuilding::cBuilding(cView* _parent) : cFieldObject<cLevelObject>(_parent) {
    if (cTacticMap* map = cTacticMap::instance()) map->addBuilding(this);
}

cBuilding::~cBuilding() noexcept {
    if (cTacticMap* map = cTacticMap::instance()) map->removeBuilding(this);
}

void cBuilding::loadXML(iXML* _xml_doc) {
    guard("void cBuilding::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        aTarget::loadXML();
        cCargoStorage::loadXML(_xml_doc);
    });
}

void cBuilding::updateView(Bool _hide) {
    guard("void cBuilding::updateView(Bool _hide)", [&] {
        cLevelObject::updateView(_hide);
        aTarget::updateView(_hide);
    });
}

Vector2 cBuilding::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_center;
    (void)_radius;
    return getTargetPosition(_view);
}

Vector2 cBuilding::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cBuilding::inDamageArea(const Vector2& _center, Float _radius) {
    (void)_center;
    (void)_radius;
    return false;
}
