// The level exit bridge's clock and medal flags, and the award conditions of a finished level.
#include "game/buildings/Bridge.h"

#include "engine/core/Guard.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

Int cBridge::getMark(Bool _only_if_finished) { return _only_if_finished && !m_loaded ? 0 : m_mark; }
WString cBridge::getTime(Int _seconds) {
    (void)_seconds;
    return u"00:00";
}
void cBridge::setupFlags() {}
void cBridge::updateFlags() {}
void cBridge::runClock(Float _dt) { (void)_dt; }
void cBridge::onSilverFlagBrought() { ++m_silverFlagBrought; }
void cBridge::onBlueFlagBrought() { ++m_blueFlagBrought; }
void cBridge::changeFlagVisualState(const String& _id) { (void)_id; }
void cBridge::testAwardConditions() {}
void cBridge::releaseFlagCarrier() {}
