// The resource kinds of the renderer: textures and shaders.
#pragma once

namespace Engine {

// Registers them with the resource cache's kind registry; the renderer does it when it starts.
void registerGraphicsResourceKinds();

} // namespace Engine
