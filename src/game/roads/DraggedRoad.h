// cDraggedRoad: the preview of the road the player drags (object type 23), as far as the level world
// uses it until its subsystem builds it: its start at a way point, its free end at the cursor, and
// one picture stretched from the start to the free end, laid in view coordinates at each refresh.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/roads/Road.h"

class cDraggedRoad : public cRoad {
public:
    static constexpr Int TYPE = OT_DRAGGED_ROAD;

    // Hidden, no start, no free end.
    explicit cDraggedRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);

    Int getType() override { return TYPE; }
    // The road's keys, then "alfa_param" into its alpha.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The start: the point (the second is ignored) and its position on the map, the waiting place
    // of the building standing there, else the point's position.
    void setConnectionPoint(Int _start, Int _end = -1);
    // The point the drag started from, -1 before it is set.
    Int getStartPoint() const { return getPoint1(); }
    const Engine::Vector2& getStart() const { return m_start; }
    // The free end: the cursor (screen position) with the map's scroll added to x.
    void setDragEnd(const Engine::Vector2& _cursor);
    const Engine::Vector2& getDragEnd() const { return m_dragEnd; }
    // Hidden when asked or without a start; else its picture stretched from the start to the free
    // end in view coordinates (none when they coincide). Showing it is the map's.
    void updateView(Bool _hide) override;
    // The preview's picture taken away (hidden) until the next refresh.
    void deleteTiles();
    // The alpha it is drawn with ("alfa_param").
    Float getAlphaParam() const { return m_alpha; }

private:
    Float m_alpha = 0;
    Engine::Vector2 m_start;
    Engine::Vector2 m_dragEnd;
};
