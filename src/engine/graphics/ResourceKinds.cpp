// The kinds of resource the cache can load: one row per kind.
#include "engine/core/XML.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ResourceManager.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/sound/Sound.h"

#include <vector>

namespace Engine {

namespace {

iResource* loadTexture(const String& path) { return new cTexture(path); }
iResource* loadXML(const String& path) { return new cXML(path); }
iResource* loadShader(const String& path) { return new cShader(path); }
iResource* loadSound(const String& path) { return new cSound(path); }
iResource* loadFont(const String& path) { return new cFont(path); }
iResource* loadMesh(const String& path) { return iMesh::create(path); }
iResource* loadAnimation(const String& path) { return new cAnimation(path); }

// Built-in rows, searched only after the registered ones, so a registered row of the same type
// hides the row here without changing it.
const sResourceKind kKinds[] = {
    {RT_TEXTURE, &loadTexture, true},
    {RT_XML, &loadXML, false},
    {RT_SHADER, &loadShader, true},
    {RT_SOUND, &loadSound, false},
    {RT_FONT, &loadFont, false},
    {RT_MESH, &loadMesh, true},
    {RT_ANIMATION, &loadAnimation, false},
};

// A local static is built on the first call, so a registration made while other static objects are
// still being set up finds a working list.
std::vector<sResourceKind>& registered() {
    static std::vector<sResourceKind> kinds;
    return kinds;
}

} // namespace

// Any earlier row of the type goes first, which keeps at most one registered row per type. A row
// with a null load is not stored, so registering one just uncovers the built-in row again.
void registerResourceKind(const sResourceKind& kind) {
    auto& kinds = registered();
    std::erase_if(kinds, [&](const sResourceKind& k) { return k.type == kind.type; });
    if (kind.load) kinds.push_back(kind);
}

// Returns null for a type in neither list. A pointer to a registered row lasts only until the next
// registerResourceKind, which may move or erase the rows.
const sResourceKind* findResourceKind(Int type) {
    for (const sResourceKind& kind : registered()) {
        if (kind.type == type) return &kind;
    }
    for (const sResourceKind& kind : kKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

} // namespace Engine
