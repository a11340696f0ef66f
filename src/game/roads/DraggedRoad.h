// cDraggedRoad: the rubber-band road the player pulls with the mouse (object type 23): a row of
// translucent tiles from the way point where the drag began to the cursor, laid anew at every
// refresh.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/roads/Road.h"

class cDraggedRoad : public cRoad {
public:
    static constexpr Int TYPE = OT_DRAGGED_ROAD;

    // Hidden, no start, no free end, alpha 0.
    explicit cDraggedRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The tiles handed to the deferred deletion.
    ~cDraggedRoad() noexcept override;

    Int getType() override { return TYPE; }
    // The road's keys, then "alfa_param" into its alpha.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The alpha of the road and its tiles ("alfa_param").
    using cRoad::getAlpha;
    Float getAlpha() override { return m_alpha; }

    // The start: the point (the second is ignored) and its position on the map, the arrangement
    // position of the building standing there, else the point's position.
    void setConnectionPoint(Int _start, Int _end = -1);
    // The point the drag started from, -1 before it is set.
    Int getStartPoint() const { return getPoint1(); }
    const Engine::Vector2& getStart() const { return m_start; }
    // The free end: the cursor (view coordinates) with the map's horizontal scroll added to x.
    void setDragEnd(const Engine::Vector2& _cursor);
    const Engine::Vector2& getDragEnd() const { return m_dragEnd; }
    // Hidden when asked or without a start; else every tile laid anew from the start to the free
    // end in the prototype's colour and the road's alpha (none when they coincide, none for a tile
    // width not above 0 or not finite, none beyond the cap). Showing it is the map's.
    void updateView(Bool _hide) override;

private:
    Float m_alpha = 0;
    Engine::Vector2 m_start;
    Engine::Vector2 m_dragEnd;
};
