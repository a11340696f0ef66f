// cBuilding: the base of every building of a level, as far as the level world uses it until the
// buildings exist: a level object standing on the field with a store, an attack target, the men
// waiting around it and its tooltip's fill; the way points it covers, the first the one it stands
// on. It is the provider from which deliveries draw.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/interface/iExtendedInfoTip.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/CargoStorage.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"

#include <vector>

class cBuilding : public cFieldObject<cLevelObject>,
                  public virtual cCargoStorage,
                  public aTarget,
                  public cArrangementUnit,
                  public iExtendedInfoTip {
public:
    // A target, so the level screen must exist; enters the level's set of buildings.
    explicit cBuilding(Engine::cView* _parent = nullptr);
    // Leaves the level's set of buildings.
    ~cBuilding() noexcept override;

    // The field object's keys, then the target's views, then the store's "CargoProgress".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The level object's refresh, then the target's.
    void updateView(Bool _hide) override;
    // The refresh.
    void onResourcesChanged() override { updateView(false); }

    // The way point under the building: the first it covers, -1 when it covers none.
    Int getUnderPointIndex() const { return m_underPoints.empty() ? -1 : m_underPoints.front(); }
    std::vector<Int>& getUnderPoints() { return m_underPoints; }

    // As a target: its position (the map's scroll taken off x when asked) for every circle, the
    // enemy's when it is an enemy building, never inside a damage area.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return isEnemyBuilding(); }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;

    // The tooltip's fills come with the buildings.
    void updateInfoTipCargo(sInfoTipData& _data) override { (void)_data; }
    void updateInfoTipPrice(sInfoTipData& _data) override { (void)_data; }
    Bool isPlayerConnected() override { return cLevelObject::isPlayerConnected(); }

private:
    std::vector<Int> m_underPoints;
};
