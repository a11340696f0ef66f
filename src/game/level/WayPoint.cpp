// The way point.
#include "game/level/WayPoint.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cWayPoint::cWayPoint(cView* _parent, Int _index) : cFieldObject<cLevelObject>(_parent), m_index(_index) {}

void cWayPoint::loadXML(iXML* _xml_doc) {
    guard("void cWayPoint::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        aTarget::loadXML();
        Engine::fromString(m_arrangementRadius, (*_xml_doc)[u"arrangement_radius"]);
    });
}

void cWayPoint::updateView(Bool _hide) {
    guard("void cWayPoint::updateView(Bool _hide)", [&] {
        cLevelObject::updateView(_hide);
        aTarget::updateView(_hide);
    });
}

Vector2 cWayPoint::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_center;
    (void)_radius;
    return getTargetPosition(_view);
}

Vector2 cWayPoint::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cWayPoint::inDamageArea(const Vector2& _center, Float _radius) {
    (void)_center;
    (void)_radius;
    return false;
}
