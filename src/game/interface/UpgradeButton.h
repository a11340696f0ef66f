// cUpgradeButton: the overlay button that stands on the level map as part of a level object (a way
// point's gates, the bridge's caravan, a mill's unload button). Its owner fills its two tooltip
// records, which it serves to its tooltip; it shows its disabled picture and stays silent unless its
// action is possible now (usable) and its parent, when that is a connectable level object, is
// joined to the player's network.
#pragma once

#include "engine/ui/OverlayButton.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/iExtendedInfoTip.h"

#include <utility>

class cUpgradeButton : public Engine::cOverlayButton, public iExtendedInfoTip {
public:
    // Empty records, usable.
    explicit cUpgradeButton(Engine::cView* _parent = nullptr);
    // The overlay button's copy, both records and the usable flag.
    cUpgradeButton(const cUpgradeButton& _other);

    // Whether the button's action is possible now; the look follows at the next state picture.
    virtual const Bool& getUsable() const { return m_usable; }
    virtual void setUsable(Bool _usable) { m_usable = _usable; }

    // Connected and usable: the picture of the state, with sounds. Otherwise the disabled picture
    // whatever the state, without sounds; the button still takes hovers and presses.
    void setStatePicture(Engine::eButtonState _state) override;

    // The records become copies of the given ones.
    void setInfoTipCargo(sInfoTipData _data) { m_cargoTipData = std::move(_data); }
    void setInfoTipPrice(sInfoTipData _data) { m_priceTipData = std::move(_data); }

    void updateInfoTipCargo(sInfoTipData& _data) override { _data = m_cargoTipData; }
    void updateInfoTipPrice(sInfoTipData& _data) override { _data = m_priceTipData; }
    // The parent's player connection when the parent is a connectable level object; true with no
    // parent or any other parent.
    Bool isPlayerConnected() override;

protected:
    // The overlay button's look of the state, or its disabled look, and the sounds on or off.
    void showState(Engine::eButtonState _state, Bool _active);

private:
    sInfoTipData m_cargoTipData;
    sInfoTipData m_priceTipData;
    Bool m_usable = true;
};
