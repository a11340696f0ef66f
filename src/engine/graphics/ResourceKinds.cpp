// The kinds of resource the cache can load: one row per kind.
#include "engine/core/XML.h"
#include "engine/graphics/ResourceManager.h"

namespace Engine {

namespace {

iResource* loadXML(const String& path) { return new cXML(path); }

const sResourceKind kKinds[] = {
    {RT_XML, &loadXML, false},
};

} // namespace

const sResourceKind* findResourceKind(Int type) {
    for (const sResourceKind& kind : kKinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

} // namespace Engine
