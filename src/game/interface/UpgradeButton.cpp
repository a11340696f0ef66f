// cUpgradeButton: the connection test through the parent, and the look that follows it.
#include "game/interface/UpgradeButton.h"

#include "engine/core/Guard.h"
#include "game/level/Connectable.h"

using namespace Engine;

// The look is derived from two independent conditions, the owner's usable flag and the parent's
// connection, each time a state picture is set. Nothing here watches for changes, so whoever
// alters either must set the state picture again.
cUpgradeButton::cUpgradeButton(cView* _parent) : cOverlayButton(_parent) {}

cUpgradeButton::cUpgradeButton(const cUpgradeButton& _other)
    : cOverlayButton(_other), iExtendedInfoTip(_other), m_cargoTipData(_other.m_cargoTipData),
      m_priceTipData(_other.m_priceTipData), m_usable(_other.m_usable) {}

Bool cUpgradeButton::isPlayerConnected() {
    return guard("Bool cUpgradeButton::isPlayerConnected()", [&] {
        // A null parent makes the cast yield null too, so one test covers both fallback cases.
        auto* connectable = dynamic_cast<cConnectable*>(getParent());
        return connectable ? connectable->isPlayerConnected() : true;
    });
}

void cUpgradeButton::setStatePicture(eButtonState _state) {
    guard("void cUpgradeButton::setStatePicture(eButtonState _state)",
        [&] { showState(_state, isPlayerConnected() && m_usable); });
}

void cUpgradeButton::showState(eButtonState _state, Bool _active) {
    // The qualified call is essential: the unqualified one would reach the override and recurse
    // back into this method.
    cOverlayButton::setStatePicture(_active ? _state : eButtonState::Disabled);
    setSoundEnabled(_active);
}
