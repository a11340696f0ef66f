// The port: its saved state.
#include "game/buildings/Port.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

#include <cmath>

using namespace Engine;

namespace {
// Carries a market's state and the port's angle through the archive as one Int of whole degrees,
// converting from the radians held in memory and back. Both directions run the market's part
// first, so reading meets the values in the order they were written.
constexpr Float kRadiansToDegrees = 57.29578f;
constexpr Float kDegreesToRadians = 0.017453292f;
} // namespace

void cPort::saveBinState(iArch& _arch) {
    guard("void cPort::saveBinState(iArch& _arch)", [&] {
        cMarket::saveBinState(_arch);
        // 1.5 radians is 85.94 degrees, saved as 85 and loaded as about 1.4835 radians: the
        // fraction of a degree is lost.
        const Float degrees = std::trunc(m_angle * kRadiansToDegrees);
        // An angle no Int holds is saved as 0.
        Int whole = std::isfinite(degrees) && std::fabs(degrees) < 2.0e9f ? static_cast<Int>(degrees) : 0;
        _arch << whole;
    });
}

void cPort::loadBinState(iArch& _arch) {
    guard("void cPort::loadBinState(iArch& _arch)", [&] {
        cMarket::loadBinState(_arch);
        Int whole = 0;
        _arch << whole;
        m_angle = static_cast<Float>(whole) * kDegreesToRadians;
    });
}
