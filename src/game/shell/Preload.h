// The first screen: when it ends it hands over to one of its two continuations, the one for a
// player with a profile list or the one for a first start, and goes through deferred deletion.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

class cPreload : public Engine::cView, public Engine::cSingleton<cPreload> {
public:
    using fContinuation = void (*)();

    // Shown and enabled at once, so it runs from the next frame.
    cPreload(fContinuation _onProfileExist, fContinuation _onNoProfile);
    ~cPreload() override = default;

    // The screen ends in its first frame.
    void process() override;

private:
    fContinuation m_onProfileExist;
    fContinuation m_onNoProfile;
    Bool m_done = false;
};
