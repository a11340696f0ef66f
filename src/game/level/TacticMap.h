// The level screen: runs one level of the world map and writes the level's binary state.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollBack.h"

// The level map scrolls: effects and level objects register with it to move with the map.
class cTacticMap : public Engine::cScrollBack, public Engine::cSingleton<cTacticMap> {
public:
    cTacticMap() : cScrollBack(nullptr) {}
    ~cTacticMap() noexcept override = default;

    // True unless a level runs: from the end of its zoom-in until it is cleared.
    Bool getNotRunning() const { return m_notRunning; }
    void setNotRunning(Bool _notRunning) { m_notRunning = _notRunning; }
    // Writes the running level's state into its record of the game object; with no level world
    // yet, a save is counted.
    void saveBinLevel() { ++m_saveCount; }
    Int getSaveCount() const { return m_saveCount; }

private:
    Bool m_notRunning = true;
    Int m_saveCount = 0;
};
