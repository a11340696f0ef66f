// cFence: a fence between two way points, the base of the player's and the enemy's, as far as the level world uses it until
// its subsystem builds it: a level object, an attack target and an upgradable unit (its bar a child
// of the fence) that fills a tooltip, with nothing in it yet. As a target it needs the level screen.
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

    // The level object's keys, the target's views, then the unit's.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The level object's refresh, then the target's.
    void updateView(Bool _hide) override;

    // As a target: its position (the map's scroll taken off x when asked) for every circle, the
    // enemy's when it is an enemy kind, never inside a damage area.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override;
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

    // Its points come with its subsystem.
    Int getUnitUnderPoint() override { return -1; }
    void upgrade() override {}
    void degrade() override {}

    void updateInfoTipCargo(sInfoTipData& _data) override { (void)_data; }
    void updateInfoTipPrice(sInfoTipData& _data) override { (void)_data; }
    Bool isPlayerConnected() override { return cLevelObject::isPlayerConnected(); }
};
