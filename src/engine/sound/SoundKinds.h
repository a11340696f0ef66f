// The resource kind of the sound service: sounds.
#pragma once

namespace Engine {

// Registers it with the resource cache's kind registry; the sound service does it when it starts,
// and the engine does it also when it runs without sound, so that sounds still load (silently).
void registerSoundResourceKinds();

} // namespace Engine
