// The level's exit bridge.
#include "game/buildings/Bridge.h"

#include "game/interface/effects/ProgressFloatExt.h"

void cBridge::showBridge(Bool _show) {
    ++m_showBridgeCount;
    m_bridgeShown = _show;
}
