// cBuyButton: the look and the sounds follow the buyable flag.
#include "game/interface/BuyButton.h"

#include "engine/core/Guard.h"

using namespace Engine;

cBuyButton::cBuyButton(cView* _parent) : cAnimButton(_parent) {}

void cBuyButton::refreshStatePicture() {
    // The state is passed on unchanged; only the flag read in setStatePicture can have changed, so
    // picture and sound switch together.
    guard("void cBuyButton::refreshStatePicture()", [&] { setStatePicture(getState()); });
}

void cBuyButton::setStatePicture(eButtonState _state) {
    guard("void cBuyButton::setStatePicture(eButtonState _state)", [&] {
        if (m_buyable) {
            cAnimButton::setStatePicture(_state);
            setSoundEnabled(true);
        } else {
            // Only the picture is forced: getState() keeps the real state, so a later refresh can
            // restore its frame.
            cAnimButton::setStatePicture(eButtonState::Disabled);
            setSoundEnabled(false);
        }
    });
}
