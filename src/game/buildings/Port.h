// cPort: the port (object type 16), a market, as far as the level world uses it until its
// subsystem builds it: it answers its id, and its saved state adds its angle.
#pragma once

#include "game/buildings/Market.h"
#include "game/level/graph/ObjectType.h"

class cPort : public cMarket {
public:
    static constexpr Int TYPE = OT_PORT;

    explicit cPort(Engine::cView* _parent = nullptr) : cMarket(_parent) {}

    Int getType() override { return TYPE; }

    // The market's state, then the angle in whole degrees (cut towards 0).
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // Radians.
    Float getPortAngle() const { return m_angle; }
    void setPortAngle(Float _angle) { m_angle = _angle; }

private:
    Float m_angle = 0;
};
