// cRoad: a road between two way points (object type 1), as far as the level world uses it until
// the roads exist: a level object and an attack target holding its two points (-1 until they are
// set) and the distance between their ends. Its own picture is stretched from one end to the other
// in place of the tiles. As a target it needs the level screen.
#pragma once

#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/graph/ObjectType.h"

class cRoad : public cLevelObject, public aTarget {
public:
    static constexpr Int TYPE = OT_ROAD;

    cRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    ~cRoad() noexcept override = default;

    Int getType() override { return TYPE; }

    // The level object's keys, then the target's views.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The target's refresh; hidden when asked or without two distinct points, else its picture
    // stretched between the two ends (view coordinates) with the road's alpha, or, once a builder
    // grows it, from the first end to the fraction built, opaque; then the level object's refresh.
    void updateView(Bool _hide) override;
    // The stretched picture stands for the road's tiles, which take the road's own look whatever
    // the button state: always the normal picture.
    void setStatePicture(Engine::eButtonState _state) override;
    // The alpha the whole road is drawn with: opaque here.
    virtual Float getRoadAlpha() { return 1.0f; }

    Int getPoint1() const { return m_point1; }
    Int getPoint2() const { return m_point2; }
    void setPoints(Int _point1, Int _point2) {
        m_point1 = _point1;
        m_point2 = _point2;
    }
    // Both points, then the length between their ends.
    void setConnectionPoint(Int _point1, Int _point2);
    Float getLength() const { return m_length; }
    // Destroys the road's tiles; here its one stretched picture stands for them, so the call is
    // only counted.
    virtual void deleteTiles() { ++m_deleteTilesCount; }
    Int getDeleteTilesCount() const { return m_deleteTilesCount; }
    // The distance between the two ends.
    Float calcRoadLength();
    // The road grown from the end at its first point to that fraction (not clamped) of the way to
    // the other, opaque: its one stretched picture stands for the tiles; the fraction is kept, and
    // how many times one was given.
    void buildProcess(Float _fraction);
    Float getBuiltFraction() const { return m_builtFraction; }
    Int getBuildProcessCount() const { return m_buildProcessCount; }
    // Where the road ends at the point: the waiting place of the building standing there, else the
    // point's position; (0, 0) for a point outside the level's table.
    static Engine::Vector2 getRoadPointPos(Int _point);
    // The road's own control takes the position, the size and the angle (degrees).
    void setUpRoadBase(const Engine::Vector2& _position, const Engine::Vector2& _size, Float _angle);
    // Stretches the control from the end at the first point to the end at the second, in view
    // coordinates, keeping its height; false, with the control untouched, when the points are not
    // two distinct points of the level or their ends coincide.
    // With a fraction, only that part of the way from the first end is covered.
    static Bool stretchAlong(Engine::cControl* _control, Int _point1, Int _point2, Float _fraction = 1.0f);

    // As a target: its position (the map's scroll taken off x when asked); for a circle the point of
    // the segment between its ends nearest the centre; the player's; inside a damage area when that
    // segment passes within the circle.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return false; }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

private:
    Int m_point1;
    Int m_point2;
    Float m_length = 0;
    Int m_deleteTilesCount = 0;
    Float m_builtFraction = 0;
    Int m_buildProcessCount = 0;
    // Set by the first built fraction: from then on the road shows what is built.
    Bool m_growing = false;
};
