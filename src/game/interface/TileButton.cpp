// cTileButton: the overlay following the tile, and the look following the usable flag.
#include "game/interface/TileButton.h"

#include "engine/core/Guard.h"

using namespace Engine;

void cTileButton::setAngle(const Float& _angle) {
    guard("void cTileButton::setAngle(const Float& _angle)", [&] {
        // The overlay is optional; without one only the button turns.
        if (cPicture* overlay = getOverlay()) overlay->setAngle(_angle);
        // The qualified name reaches the parent's version; a plain call would re-enter this
        // override without end.
        cUpgradeButton::setAngle(_angle);
    });
}

void cTileButton::setSize(const Vector2& _size) {
    guard("void cTileButton::setSize(const Vector2& _size)", [&] {
        // The overlay gets the very size given to the button, with no margin.
        if (cPicture* overlay = getOverlay()) overlay->setSize(_size);
        cUpgradeButton::setSize(_size);
    });
}

void cTileButton::setStatePicture(eButtonState _state) {
    // The usable flag is read afresh on each call, and the parent's own setStatePicture is not run
    // from here.
    guard("void cTileButton::setStatePicture(eButtonState _state)", [&] { showState(_state, getUsable()); });
}
