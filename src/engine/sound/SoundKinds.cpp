// Sounds as a kind of the resource cache.
#include "engine/sound/SoundKinds.h"

#include "engine/resource/ResourceManager.h"
#include "engine/sound/Sound.h"

namespace Engine {

namespace {

iResource* loadSound(const String& _path) { return new cSound(_path); }

} // namespace

void registerSoundResourceKinds() { registerResourceKind({RT_SOUND, &loadSound, false}); }

} // namespace Engine
