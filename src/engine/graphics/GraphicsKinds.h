// The resource kinds of the renderer: textures, shaders, bitmap fonts, meshes and animations.
#pragma once

namespace Engine {

// Registers them with the resource cache's kind registry; the renderer does it when it starts.
void registerGraphicsResourceKinds();

} // namespace Engine
