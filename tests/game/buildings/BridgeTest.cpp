// The exit bridge as a building: its prototype and level entry, the pieces laid to beyond the
// screen, its looks and view, its tooltips and hover.
#include "game/buildings/BridgeFixture.h"

using namespace TestSupport;

namespace {

class BridgeTest : public cBridgeLevel {};

TEST_F(BridgeTest, TheLevelEntersWithItsBridgeOnItsPoint) {
    enterWith();
    EXPECT_EQ(bridge()->getUnderPointIndex(), index("B"));
}

} // namespace
