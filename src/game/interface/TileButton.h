// cTileButton: the upgrade button used for the tiles of bridges, fences and bridge roads, the bases
// of the bridge and the start point and the ship's button. Its overlay follows its angle and size,
// and its look follows the usable flag alone, whatever the parent's connection.
#pragma once

#include "game/interface/UpgradeButton.h"

class cTileButton : public cUpgradeButton {
public:
    using cUpgradeButton::cUpgradeButton;

    // The overlay takes the angle first; the button stores it and marks its records for a rebuild
    // only when it differs.
    void setAngle(const Float& _angle) override;
    // The overlay takes the size first; the button stores it only when a component differs.
    void setSize(const Engine::Vector2& _size) override;
    // Usable: the picture of the state, with sounds; otherwise the disabled picture, silent.
    void setStatePicture(Engine::eButtonState _state) override;
};
