// The sound service.
#include "engine/sound/SoundManager.h"

#include "engine/core/Guard.h"

namespace Engine {

void cSoundManager::pause(Bool _pause) {
    guard("void cSoundManager::pause(Bool _pause)", [&] {
        if (_pause == m_paused) return;
        m_paused = _pause;
    });
}

} // namespace Engine
