// cTutuorialUpgradeButton: the upgrade button of a building family that has a tutorial tip for it
// (mills, idol, player catapult, warehouse): a tooltip buy button that, in every frame in which it
// is enabled and buyable, asks the tutorial to show its tip with an arrow pointing at it. The tip
// pointing at it closes when the button is destroyed.
#pragma once

#include "game/interface/BuyButton.h"
#include "game/interface/Tips.h"

class cTutuorialUpgradeButton : public cTips<cBuyButton> {
public:
    // No tip (-1) until its creator sets one.
    explicit cTutuorialUpgradeButton(Engine::cView* _parent = nullptr) : cTips<cBuyButton>(_parent) {}
    // The tip pointing at the button, if any, closes.
    ~cTutuorialUpgradeButton() noexcept override;

    // The tooltip button's frame, then the tip request while enabled and buyable.
    void process() override;

    Int getTipIndex() const { return m_tipIndex; }
    void setTipIndex(Int _tip) { m_tipIndex = _tip; }

private:
    Int m_tipIndex = -1;
};
