// The sound resource: its sample, loaded and unloaded through the sound service.
#include "engine/sound/Sound.h"

#include "engine/core/Guard.h"
#include "engine/sound/SoundManager.h"

namespace Engine {

cSound::cSound(const String& _path) : iResource(_path) {
    guard("cSound::cSound(const String &_path)", [&] {
        if (cSoundManager* sounds = cSoundManager::instance()) m_sample_id = sounds->loadResource(_path);
    });
}

cSound::~cSound() {
    if (cSoundManager* sounds = cSoundManager::instance()) sounds->releaseSound(m_sample_id);
}

} // namespace Engine
