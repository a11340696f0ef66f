// The dragged road: its start, its free end at the cursor and the picture stretched between them.
#include "game/roads/DraggedRoad.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"

#include <cmath>

using namespace Engine;

namespace {
// A free end closer to the start than this draws nothing.
constexpr Float kMinLength = 0.0001f;
} // namespace

cDraggedRoad::cDraggedRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) { hide(); }

void cDraggedRoad::loadXML(iXML* _xml_doc) {
    guard("void cDraggedRoad::loadXML(iXML* _xml_doc)", [&] {
        cRoad::loadXML(_xml_doc);
        fromString(m_alpha, (*_xml_doc)[u"alfa_param"]);
    });
}

void cDraggedRoad::setConnectionPoint(Int _start, Int _end) {
    guard("void cDraggedRoad::setConnectionPoint(Int _start, Int _end)", [&] {
        (void)_end;
        setPoints(_start, -1);
        m_start = getRoadPointPos(_start);
    });
}

void cDraggedRoad::setDragEnd(const Vector2& _cursor) {
    guard("void cDraggedRoad::setDragEnd(const Vector2& _cursor)", [&] {
        cTacticMap* map = cTacticMap::instance();
        m_dragEnd = Vector2(_cursor.x + (map ? map->getScrollOffset() : 0.0f), _cursor.y);
    });
}

void cDraggedRoad::updateView(Bool _hide) {
    guard("void cDraggedRoad::updateView(Bool _hide)", [&] {
        aTarget::updateView(_hide);
        if (getPoint1() == -1 || _hide) {
            hide();
            return;
        }
        deleteTiles();
        const Vector2 d(m_dragEnd.x - m_start.x, m_dragEnd.y - m_start.y);
        const Float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(length >= kMinLength)) return;
        Vector2 from = m_start;
        if (cTacticMap* map = cTacticMap::instance()) {
            // View coordinates: the map's scroll off x, then its view offset off both.
            from.x -= map->getScrollOffset() + map->getViewOffset().x;
            from.y -= map->getViewOffset().y;
        }
        setAlpha(m_alpha);
        setUpRoadBase(Vector2(from.x + d.x * 0.5f, from.y + d.y * 0.5f), Vector2(length, getSize().y),
            cUtils::getDegreeAngle(Vector2(d.x / length, d.y / length)));
    });
}

void cDraggedRoad::deleteTiles() {
    guard(
        "void cDraggedRoad::deleteTiles()", [&] { setUpRoadBase(getPosition(), Vector2(0, getSize().y), getAngle()); });
}
