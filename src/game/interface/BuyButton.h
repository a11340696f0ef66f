// cBuyButton: the button of a buy or upgrade action (the control panel's buttons, the upgrade button
// of buildings, the trade menus' buttons, the icon of a price-list item). Its owner fills its two
// tooltip records, which it serves to its tooltip, and it shows itself greyed and silent while the
// purchase is not possible.
#pragma once

#include "engine/ui/AnimButton.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/iExtendedInfoTip.h"

#include <utility>

class cBuyButton : public Engine::cAnimButton, public iExtendedInfoTip {
public:
    // Default records, not buyable.
    explicit cBuyButton(Engine::cView* _parent = nullptr);

    // Whether the purchase is possible now; setting it changes nothing on the screen by itself.
    virtual const Bool& getBuyable() const { return m_buyable; }
    virtual void setBuyable(const Bool& _buyable) { m_buyable = _buyable; }
    // Shows the current state again, so that a changed buyable flag shows at once.
    virtual void refreshStatePicture();

    // Buyable: the frame of the state, with sounds. Otherwise the disabled frame whatever the state,
    // without sounds; the state itself, the hover, the press and the callbacks go on as usual.
    void setStatePicture(Engine::eButtonState _state) override;

    // The records become copies of the given ones.
    void setInfoTipCargo(sInfoTipData _data) { m_cargoTipData = std::move(_data); }
    void setInfoTipPrice(sInfoTipData _data) { m_priceTipData = std::move(_data); }

    // The record becomes a copy of the cargo, respectively the price record.
    void updateInfoTipCargo(sInfoTipData& _data) override { _data = m_cargoTipData; }
    void updateInfoTipPrice(sInfoTipData& _data) override { _data = m_priceTipData; }
    Bool isPlayerConnected() override { return true; }

private:
    sInfoTipData m_cargoTipData;
    sInfoTipData m_priceTipData;
    Bool m_buyable = false;
};
