// cWayPoint: a point of the level's graph shown on the map (object type 0), as far as the level
// world uses it until the way points exist: a field object, an attack target and the place where
// men wait, holding its point index (-1 until it is set). As a target it needs the level screen.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/graph/ObjectType.h"

class cWayPoint : public cFieldObject<cLevelObject>, public aTarget, public cArrangementUnit {
public:
    static constexpr Int TYPE = OT_WAY_POINT;

    explicit cWayPoint(Engine::cView* _parent = nullptr, Int _index = -1);
    ~cWayPoint() noexcept override = default;

    Int getType() override { return TYPE; }

    // The field object's keys, the target's views, then "arrangement_radius" (absent: it stays).
    void loadXML(Engine::iXML* _xml_doc) override;
    // The level object's refresh, then the target's.
    void updateView(Bool _hide) override;

    Int getIndex() const { return m_index; }
    void setIndex(Int _index) { m_index = _index; }

    // As a target: its position (the map's scroll taken off x when asked) for every circle, never
    // the enemy's, never inside a damage area.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return false; }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

    // The men wait around the centre that was set, on an ellipse of "arrangement_radius".
    Engine::Vector2 getCenter() override { return m_arrangementCenter; }
    void setArrangementCenter(const Engine::Vector2& _center) { m_arrangementCenter = _center; }
    Float getEllipseA() override { return m_arrangementRadius; }

private:
    Int m_index;
    Engine::Vector2 m_arrangementCenter;
    Float m_arrangementRadius = 0;
};
