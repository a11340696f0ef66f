// The sound service: sound and music channels, their two group volumes, and the pause of all sound
// while the window is inactive.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

namespace Engine {

class cSoundManager : public cSingleton<cSoundManager> {
public:
    cSoundManager() = default;
    ~cSoundManager() override = default;

    virtual Bool isDisabled() { return m_disabled; }
    virtual Bool isPaused() { return m_paused; }
    // Pauses or resumes all sound when the value differs from the paused flag.
    virtual void pause(Bool _pause);

private:
    Bool m_paused = false;
    Bool m_disabled = false;
};

} // namespace Engine
