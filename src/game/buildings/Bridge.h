// cBridge: the bridge that is the level's exit (object type 14), as far as the level world uses it
// until its subsystem builds it: an upgradable building whose bridge pictures' showing is recorded,
// with a medal mark and a loaded flag that only tests set, and the numbers its saved state holds.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cBridge : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_BRIDGE;

    explicit cBridge(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }
    // No plan is asked for yet.
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }

    // Shows or hides the bridge's pieces. Recorded.
    void showBridge(Bool _show);
    Int getShowBridgeCount() const { return m_showBridgeCount; }
    Bool getBridgeShown() const { return m_bridgeShown; }

    // The medal mark: 0 none, 1 silver, 2 gold, 3 blue; 0 when asked for a finished level and the
    // caravan is not loaded.
    Int getMark(Bool _only_if_finished) const { return _only_if_finished && !m_loaded ? 0 : m_mark; }
    void setMark(Int _mark) { m_mark = _mark; }
    Bool& isLoaded() { return m_loaded; }
    void setLoaded(const Bool& _loaded) { m_loaded = _loaded; }
    Int getBridgeNumber() const { return m_bridgeNumber; }
    void setBridgeNumber(Int _number) { m_bridgeNumber = _number; }

    // The enemy's flag carrier reached the silver flag, or the blue one. Recorded.
    void onSilverFlagBrought() { ++m_silverFlagBrought; }
    void onBlueFlagBrought() { ++m_blueFlagBrought; }
    Int getSilverFlagBrought() const { return m_silverFlagBrought; }
    Int getBlueFlagBrought() const { return m_blueFlagBrought; }

    // The upgradable building's state, then the bridge number, the cargo levels (a count of 0: it
    // keeps none), the next level, the angle, the loaded flag as a short and the gold, silver and
    // elapsed times. The mark is not saved. A count of cargo levels other than 0 throws.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

private:
    // Both directions: the fields in their saved order.
    void transferOwn(Engine::iArch& _arch);

    Int m_bridgeNumber = 0;
    Int m_nextLevel = -1;
    Float m_angle = 0;
    Float m_goldTime = 0;
    Float m_silverTime = 0;
    Float m_elapsedTime = 0;
    Int m_mark = 0;
    Bool m_loaded = false;
    Int m_showBridgeCount = 0;
    Bool m_bridgeShown = false;
    Int m_silverFlagBrought = 0;
    Int m_blueFlagBrought = 0;
};
