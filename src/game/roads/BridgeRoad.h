// cBridgeRoad: a road over a bridge, the base of the player's and the enemy's, as far as the level world uses it
// until its subsystem builds it: a level object, an attack target and an upgradable unit (its bar a child) with
// its two points, its level and needed goods, its picture stretched end to end. As a target it needs the level screen.
#pragma once

#include "game/interface/iExtendedInfoTip.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/UpgradableUnit.h"

class cBridgeRoad : public cLevelObject, public aTarget, public virtual cUpgradableUnit, public iExtendedInfoTip {
public:
    // The unit's bar, a child of the bridge road.
    explicit cBridgeRoad(Engine::cView* _parent = nullptr);
    ~cBridgeRoad() noexcept override = default;

    // The level object's keys, the target's views, then the unit's.
    void loadXML(Engine::iXML* _xml_doc) override;
    // Hidden, as the level leaves it until its first refresh.
    void setInitState() override;
    // The target's refresh; hidden when asked or without two distinct points, else its picture
    // stretched between the two ends (view coordinates) and the level object's refresh.
    void updateView(Bool _hide) override;

    // The two way points it joins (-1 until they are set).
    Int getPoint1() const { return m_point1; }
    Int getPoint2() const { return m_point2; }
    void setPoints(Int _point1, Int _point2) {
        m_point1 = _point1;
        m_point2 = _point2;
    }
    // The goods its building needs, as the level file prices its arc; what is still missing of a
    // type is that less the goods delivered.
    void setNeededResources(const sResourceCargo& _cargo) override { m_needed = _cargo; }
    sResourceCargo* getNeededCargo() override { return &m_needed; }

    // As a target: its position (the map's scroll taken off x when asked); for a circle the point of
    // the segment between its ends nearest the centre; the enemy's when it is an enemy kind; inside a
    // damage area when that segment passes within the circle.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override;
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

    // Its goods are delivered at its first point.
    Int getUnitUnderPoint() override { return m_point1; }
    void upgrade() override {}
    Bool degrade(Int _amount) override {
        (void)_amount;
        return false;
    }

    void updateInfoTipCargo(sInfoTipData& _data) override { (void)_data; }
    void updateInfoTipPrice(sInfoTipData& _data) override { (void)_data; }
    Bool isPlayerConnected() override { return cLevelObject::isPlayerConnected(); }

private:
    Int m_point1 = -1;
    Int m_point2 = -1;
    sResourceCargo m_needed;
};
