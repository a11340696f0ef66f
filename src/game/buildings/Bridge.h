// cBridge: the bridge that is the level's exit (object type 14), as far as the level world uses it
// until its subsystem builds it: an upgradable building whose bridge pictures' showing is recorded,
// with a medal mark and a loaded flag that only tests set.
#pragma once

#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

class cBridge : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_BRIDGE;

    explicit cBridge(Engine::cView* _parent = nullptr) : cUpgradableBuilding(_parent) {}

    Int getType() override { return TYPE; }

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

private:
    Int m_mark = 0;
    Bool m_loaded = false;
    Int m_showBridgeCount = 0;
    Bool m_bridgeShown = false;
};
