// The first screen.
#include "game/shell/Preload.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"

using namespace Engine;

cPreload::cPreload(fContinuation _onProfileExist, fContinuation _onNoProfile)
    : m_onProfileExist(_onProfileExist), m_onNoProfile(_onNoProfile) {
    show();
    enable();
}

void cPreload::process() {
    guard("void cPreload::process()", [&] {
        if (m_done) return;
        m_done = true;
        discard(this, ENGINE_WHERE);
        const fContinuation next = cProfile::isProfilesExist() ? m_onProfileExist : m_onNoProfile;
        if (next) next();
    });
}
