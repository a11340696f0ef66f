// The dragged road: its start, its free end at the cursor and the tiles laid anew between them.
#include "game/roads/DraggedRoad.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cDraggedRoad::cDraggedRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) { hide(); }

cDraggedRoad::~cDraggedRoad() noexcept {
    try {
        deleteTiles();
    } catch (...) {
        // The tiles are children of the road and go with it.
    }
}

void cDraggedRoad::loadXML(iXML* _xml_doc) {
    guard("void cDraggedRoad::loadXML(iXML* _xml_doc)", [&] {
        cRoad::loadXML(_xml_doc);
        fromString(m_alpha, (*_xml_doc)[u"alfa_param"]);
    });
}

void cDraggedRoad::setConnectionPoint(Int _start, Int _end) {
    guard("void cDraggedRoad::setConnectionPoint(Int _start, Int _end)", [&] {
        (void)_end;
        setPoints(_start, getPoint2());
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
        if (getPoint1() == -1 || _hide) {
            hide();
            return;
        }
        deleteTiles();
        const Float alpha = getAlpha();
        setAlpha(alpha);
        // The tiles keep the prototype's colour.
        layTiles(toView(m_start), Vector2(m_dragEnd.x - m_start.x, m_dragEnd.y - m_start.y), nullptr, alpha);
    });
}
