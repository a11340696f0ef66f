// iExtendedInfoTip: how an object fills its tooltip. Buildings, fences, bridge roads, the damaged
// road and the buy and upgrade buttons implement it; the tooltip calls the two fills on every hover
// with a cleared record each.
#pragma once

#include "engine/core/Types.h"
#include "game/interface/InfoTipData.h"

class iExtendedInfoTip {
public:
    // Fills the record with what the object holds or produces.
    virtual void updateInfoTipCargo(sInfoTipData& _data) = 0;
    // Fills the record with what the object's next action costs.
    virtual void updateInfoTipPrice(sInfoTipData& _data) = 0;
    // The object is joined to the player's network (the tooltip itself never asks).
    virtual Bool isPlayerConnected() = 0;

protected:
    // Nothing is deleted through the interface.
    ~iExtendedInfoTip() = default;
};
