// Textures and shaders as kinds of the resource cache; both own device objects that a device reset
// releases and recreates.
#include "engine/graphics/GraphicsKinds.h"

#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/ResourceManager.h"

namespace Engine {

namespace {

iResource* loadTexture(const String& _path) { return new cTexture(_path); }
iResource* loadShader(const String& _path) { return new cShader(_path); }

} // namespace

void registerGraphicsResourceKinds() {
    registerResourceKind({RT_TEXTURE, &loadTexture, true});
    registerResourceKind({RT_SHADER, &loadShader, true});
}

} // namespace Engine
