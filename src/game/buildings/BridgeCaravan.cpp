// The level exit bridge's caravan: its two loading steps, the departure and the way on to the next
// level.
#include "game/buildings/Bridge.h"

#include "engine/core/Guard.h"

using namespace Engine;

void cBridge::process() { cUpgradableBuilding::process(); }
Bool cBridge::createUpgradeGoals() { return cUpgradableBuilding::createUpgradeGoals(); }
void cBridge::addUpgradeResources(Int _type, Int _amount) { cUpgradableBuilding::addUpgradeResources(_type, _amount); }
void cBridge::setUpgradingState() { cUpgradableBuilding::setUpgradingState(); }
cGoal* cBridge::getNewDeliveryGoal() { return cUpgradableBuilding::getNewDeliveryGoal(); }
void cBridge::upgrade() { cUpgradableBuilding::upgrade(); }
void cBridge::finishUpgrade() { cUpgradableBuilding::finishUpgrade(); }
Bool cBridge::hasMandatoryUpgrades() { return false; }
void cBridge::onLoaded() {}
void cBridge::startCaravan() {}
void cBridge::onCaravanLeft() {}
void cBridge::testTutorialConditions() {}
void cBridge::goNextLevel() {}
void cBridge::onClick(cView* _view) { (void)_view; }
void cBridge::onLoadCaravan(cView* _view) { (void)_view; }
void cBridge::onGoClick(cView* _button) { (void)_button; }
