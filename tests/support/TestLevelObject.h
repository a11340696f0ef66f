// A level object for the tests over the real level-object base: it stands on the field, is an
// attack target and fills a tooltip, as a building does. It answers an id of its own, its target
// position is its own (scrolled) position for every circle, it is never in a damage area, its
// connections and its tooltip records are set by the test, and it counts its own processes and
// how often it was chosen as a target. As a
// target it needs the level screen. It serves as the connectable parent of the field buttons and as
// the base of a level object's tooltip.
#pragma once

#include "engine/math/Vector2.h"
#include "game/interface/FieldObject.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/iExtendedInfoTip.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"

namespace TestSupport {

class cTestLevelObject : public cFieldObject<cLevelObject>, public aTarget, public iExtendedInfoTip {
public:
    static constexpr Int TYPE = 100;

    explicit cTestLevelObject(Engine::cView* _parent = nullptr, Int _type = TYPE)
        : cFieldObject<cLevelObject>(_parent), m_type(_type) {}

    Int getType() override { return m_type; }
    void process() override {
        ++m_processCount;
        cFieldObject<cLevelObject>::process();
    }

    Engine::Vector2 getHitPoint(const Engine::Vector2&, Float, Bool _view) override { return getTargetPosition(_view); }
    Engine::Vector2 getTargetPosition(Bool) override { return getPosition(); }
    Bool isEnemyTarget() override { return false; }
    Bool inDamageArea(const Engine::Vector2&, Float) override { return false; }
    void targetChosen() override { ++m_chosenCount; }

    // The object's loading and view update; the target's by their qualified names.
    using cFieldObject<cLevelObject>::loadXML;
    using cLevelObject::updateView;

    void updateInfoTipCargo(sInfoTipData& _data) override { _data = m_cargo; }
    void updateInfoTipPrice(sInfoTipData& _data) override { _data = m_price; }
    // The connection of both the level object and its tooltip content.
    Bool isPlayerConnected() override { return m_playerConnected; }

    void setPlayerConnected(Bool _connected) { m_playerConnected = _connected; }
    void setEnemyConnected(Bool _connected) { m_enemyConnected = _connected; }
    void setCargo(const sInfoTipData& _data) { m_cargo = _data; }
    void setPrice(const sInfoTipData& _data) { m_price = _data; }
    Int getProcessCount() const { return m_processCount; }
    // How often it was chosen as a catapult's target.
    Int getChosenCount() const { return m_chosenCount; }

private:
    Int m_type;
    Int m_processCount = 0;
    Int m_chosenCount = 0;
    sInfoTipData m_cargo;
    sInfoTipData m_price;
};

} // namespace TestSupport
