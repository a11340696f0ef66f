// The level screen: runs one level of the world map and writes the level's binary state.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"
#include "game/level/graph/ResourceCargo.h"

class cTacticMap : public Engine::cView, public Engine::cSingleton<cTacticMap> {
public:
    cTacticMap() = default;
    ~cTacticMap() noexcept override = default;

    // True unless a level runs: from the end of its zoom-in until it is cleared.
    Bool getNotRunning() const { return m_notRunning; }
    void setNotRunning(Bool _notRunning) { m_notRunning = _notRunning; }
    // Writes the running level's state into its record of the game object; with no level world
    // yet, a save is counted.
    void saveBinLevel() { ++m_saveCount; }
    Int getSaveCount() const { return m_saveCount; }

    // The level's stock of the five resources and the number of the player's men. Without the
    // level's world they are what was set, the force flag changing nothing.
    sResourceCargo getGlobalCargo(Bool _force) const {
        (void)_force;
        return m_globalCargo;
    }
    Int getMenAmount() const { return m_menAmount; }
    void setGlobalCargo(const sResourceCargo& _cargo) { m_globalCargo = _cargo; }
    void setMenAmount(Int _men) { m_menAmount = _men; }

private:
    Bool m_notRunning = true;
    Int m_saveCount = 0;
    sResourceCargo m_globalCargo;
    Int m_menAmount = 0;
};
