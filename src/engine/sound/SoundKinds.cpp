// Sounds as a kind of the resource cache.
#include "engine/sound/SoundKinds.h"

#include "engine/resource/ResourceManager.h"
#include "engine/sound/Sound.h"

namespace Engine {

namespace {

iResource* loadSound(const String& path) { return new cSound(path); }

} // namespace

void registerSoundResourceKinds() { registerResourceKind({RT_SOUND, &loadSound, false}); }

} // namespace Engine
