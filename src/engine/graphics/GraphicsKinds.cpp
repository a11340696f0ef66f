// The renderer's kinds of the resource cache: textures, shaders and meshes own device objects that
// a device reset releases and recreates; bitmap fonts and animations have none.
#include "engine/graphics/GraphicsKinds.h"

#include "engine/graphics/Animation.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/ResourceManager.h"

namespace Engine {

namespace {

iResource* loadTexture(const String& _path) { return new cTexture(_path); }
iResource* loadShader(const String& _path) { return new cShader(_path); }
iResource* loadFont(const String& _path) { return new cFont(_path); }
iResource* loadMesh(const String& _path) { return iMesh::create(_path); }
iResource* loadAnimation(const String& _path) { return new cAnimation(_path); }

} // namespace

void registerGraphicsResourceKinds() {
    registerResourceKind({RT_TEXTURE, &loadTexture, true});
    registerResourceKind({RT_SHADER, &loadShader, true});
    registerResourceKind({RT_FONT, &loadFont, false});
    registerResourceKind({RT_MESH, &loadMesh, true});
    registerResourceKind({RT_ANIMATION, &loadAnimation, false});
}

} // namespace Engine
