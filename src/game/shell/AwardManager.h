// The awards of the game. Holds none yet: resetting and activating change nothing.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

class cAwardManager : public Engine::cView, public Engine::cSingleton<cAwardManager> {
public:
    cAwardManager() = default;
    ~cAwardManager() noexcept override = default;

    // Takes every award back, for a fresh profile.
    void reset() {}
    // True while a level is on screen.
    void setActive(Bool _active) { m_active = _active; }

private:
    Bool m_active = false;
};
