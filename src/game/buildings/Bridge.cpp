// The level's exit bridge: construction, loading and the state, the pieces, the view and the tooltip.
#include "game/buildings/Bridge.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

cBridge::cBridge(cView* _parent) : cUpgradableBuilding(_parent) {}

cBridge::~cBridge() noexcept = default;

cEnemyMan* cBridge::getFlagCarrier() const { return m_flagCarrier.get(); }
cProgressFloatExt* cBridge::getTimeProgress() const { return m_timeProgress.get(); }
cTextLine* cBridge::getClock() const { return m_clock.get(); }
cTextLine* cBridge::getDbgClock() const { return m_dbgClock.get(); }
cPicture* cBridge::getGoods() const { return m_goods.get(); }

void cBridge::loadXML(iXML* _xml_doc) { cUpgradableBuilding::loadXML(_xml_doc); }
void cBridge::loadXmlState(iXML* _xml) { cUpgradableBuilding::loadXmlState(_xml); }
void cBridge::setInitState() { cUpgradableBuilding::setInitState(); }

void cBridge::saveBinState(iArch& _arch) {
    guard("void cBridge::saveBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cBridge::loadBinState(iArch& _arch) {
    guard("void cBridge::loadBinState(iArch& _arch)", [&] {
        cUpgradableBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cBridge::transferOwn(iArch& _arch) {
    Int cargoLevels = 0;
    _arch << m_bridgeNumber << cargoLevels;
    checkNoRecords(cargoLevels, "cargo levels of the bridge");
    short loaded = m_loaded ? 1 : 0;
    _arch << m_nextLevel << m_angle << loaded << m_goldTime << m_silverTime << m_elapsedTime;
    m_loaded = loaded != 0;
}

void cBridge::onLevelClear() { cUpgradableBuilding::onLevelClear(); }

void cBridge::setBridgePosition() {}
void cBridge::stretchBridge() {}
cTileButton* cBridge::createTile() { return nullptr; }
void cBridge::showBridge(Bool _show) {
    ++m_showBridgeCount;
    m_bridgeShown = _show;
}
void cBridge::enableBridge() {}
void cBridge::hoverBridge(eButtonState _state) { (void)_state; }
void cBridge::setUpBridgeBase(const Vector2& _position, Float _length, Float _height, Float _angle) {
    (void)_position;
    (void)_length;
    (void)_height;
    (void)_angle;
}
void cBridge::onBridgeHover(cView* _button) { (void)_button; }
void cBridge::onBridgeUnHover(cView* _button) { (void)_button; }
void cBridge::clearTiles() {}
void cBridge::bindPiece(cTileButton* _piece) { (void)_piece; }

void cBridge::setVisualState(const cState& _state) { cUpgradableBuilding::setVisualState(_state); }
void cBridge::changeVisualState(const cState& _state) { cUpgradableBuilding::changeVisualState(_state); }
void cBridge::updateGatesVisualState() {}
void cBridge::setClosingVisualState() {}
void cBridge::updateGoodsVisualState() {}
void cBridge::updateView(Bool _hide) { cUpgradableBuilding::updateView(_hide); }
void cBridge::updateInfoTipCargo(sInfoTipData& _data) { cUpgradableBuilding::updateInfoTipCargo(_data); }
void cBridge::updateInfoTipPrice(sInfoTipData& _data) { cUpgradableBuilding::updateInfoTipPrice(_data); }
void cBridge::hovered() { cUpgradableBuilding::hovered(); }
void cBridge::unhovered() { cUpgradableBuilding::unhovered(); }
void cBridge::mouseMove(eControl _axis, Long _delta, cView* _this) {
    (void)_axis;
    (void)_delta;
    (void)_this;
}
