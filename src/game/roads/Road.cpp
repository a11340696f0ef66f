// The road.
#include "game/roads/Road.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cRoad::cRoad(cView* _parent, Int _point1, Int _point2) : cLevelObject(_parent), m_point1(_point1), m_point2(_point2) {}

void cRoad::loadXML(iXML* _xml_doc) {
    guard("void cRoad::loadXML(iXML* _xml_doc)", [&] {
        cLevelObject::loadXML(_xml_doc);
        aTarget::loadXML();
    });
}

void cRoad::updateView(Bool _hide) {
    guard("void cRoad::updateView(Bool _hide)", [&] {
        cLevelObject::updateView(_hide);
        aTarget::updateView(_hide);
    });
}

Vector2 cRoad::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_center;
    (void)_radius;
    return getTargetPosition(_view);
}

Vector2 cRoad::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cRoad::inDamageArea(const Vector2& _center, Float _radius) {
    (void)_center;
    (void)_radius;
    return false;
}
