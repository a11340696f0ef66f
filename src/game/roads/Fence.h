// cFence: a fence between two way points, the base of the player's and the enemy's, as far as the level world uses it
// until its subsystem builds it: a level object, an attack target and an upgradable unit (its bar a child) with
// its two points, its level and needed goods, its picture stretched end to end, whether that picture is up to date. As a target it needs the level screen.
#pragma once

#include "game/interface/iExtendedInfoTip.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/UpgradableUnit.h"

class cFence : public cLevelObject, public aTarget, public virtual cUpgradableUnit, public iExtendedInfoTip {
public:
    // The unit's bar, a child of the fence.
    explicit cFence(Engine::cView* _parent = nullptr);
    ~cFence() noexcept override = default;

    // The level object's keys, "default_building_time", the target's views, then the unit's.
    void loadXML(Engine::iXML* _xml_doc) override;
    // Hidden, as the level leaves it until its first refresh.
    void setInitState() override;
    // The target's refresh; hidden when asked or without two distinct points, else its picture
    // stretched between the two ends (view coordinates) and the level object's refresh.
    void updateView(Bool _hide) override;

    // The rise of the fence while men build it, kept as its figures (its picture does not rise):
    // setGroundLevel records the time the rise is to take (the building time for 0 or less) and
    // starts it from 0, growingUp adds each frame's time to what has risen. Both are counted.
    virtual void setGroundLevel(Float _time);
    virtual void growingUp(Float _dt);
    Bool isRising() const { return m_rising; }
    Float getRiseTime() const { return m_riseTime; }
    Float getRisen() const { return m_risen; }
    Int getGroundLevelCalls() const { return m_groundLevelCalls; }
    Int getGrowingUpCalls() const { return m_growingUpCalls; }
    // The time a rise takes when no other is given: "default_building_time", 1 s when absent.
    virtual Float& getBuildingTime() { return m_buildingTime; }

    // False once the level changed around it: its next refresh builds its tiles again and sets it.
    virtual Bool& isValid() { return m_valid; }
    virtual void setValid(const Bool& _valid) { m_valid = _valid; }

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
    Bool m_valid = false;
    Bool m_rising = false;
    Float m_riseTime = 0;
    Float m_risen = 0;
    Float m_buildingTime = 1.0f;
    Int m_groundLevelCalls = 0;
    Int m_growingUpCalls = 0;
};
