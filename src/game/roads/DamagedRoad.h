// cDamagedRoad: a road the enemy has damaged (object type 26), as far as the level world uses it
// until the roads exist: a road that fills a tooltip, with nothing in it yet. It is never shown
// until its own look comes.
#pragma once

#include "game/interface/iExtendedInfoTip.h"
#include "game/roads/Road.h"

class cDamagedRoad : public cRoad, public iExtendedInfoTip {
public:
    static constexpr Int TYPE = OT_DAMAGED_ROAD;

    cDamagedRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1)
        : cRoad(_parent, _point1, _point2) {}

    Int getType() override { return TYPE; }
    // Hidden whatever is asked.
    void updateView(Bool _hide) override;
    // Never inside a damage area, nor its position moved by one.
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override {
        (void)_center;
        (void)_radius;
        return false;
    }
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override {
        (void)_center;
        (void)_radius;
        return getTargetPosition(_view);
    }

    void updateInfoTipCargo(sInfoTipData& _data) override { (void)_data; }
    void updateInfoTipPrice(sInfoTipData& _data) override { (void)_data; }
    Bool isPlayerConnected() override { return cLevelObject::isPlayerConnected(); }

private:
    Bool m_hiddenOnce = false;
};
