// A level object for the tests, shaped as the level-object base: an overlay button that can pulse,
// is connectable, fills a tooltip from records the test sets and declares the refresh of its
// tooltip, which a tooltip around it overrides. It serves as the connectable parent of the field
// buttons and as the base of a level object's tooltip.
#pragma once

#include "engine/ui/OverlayButton.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/iExtendedInfoTip.h"
#include "game/level/Connectable.h"

namespace TestSupport {

class cTestLevelObject : public cScaleOscillator<Engine::cOverlayButton>, public cConnectable, public iExtendedInfoTip {
public:
    explicit cTestLevelObject(Engine::cView* _parent = nullptr) : cScaleOscillator<Engine::cOverlayButton>(_parent) {}

    void setPlayerConnected(Bool _connected) { m_playerConnected = _connected; }
    void setEnemyConnected(Bool _connected) { m_enemyConnected = _connected; }

    // Refreshes the object's tooltip; nothing here.
    virtual void updateTipData() {}

    void updateInfoTipCargo(sInfoTipData& _data) override { _data = m_cargo; }
    void updateInfoTipPrice(sInfoTipData& _data) override { _data = m_price; }
    Bool isPlayerConnected() override { return m_playerConnected; }
    void setCargo(const sInfoTipData& _data) { m_cargo = _data; }
    void setPrice(const sInfoTipData& _data) { m_price = _data; }

private:
    sInfoTipData m_cargo;
    sInfoTipData m_price;
};

} // namespace TestSupport
