// The kinds of resource the cache can load: one row per kind.
#include "engine/core/XML.h"
#include "engine/graphics/ResourceManager.h"

#include <vector>

namespace Engine {

namespace {

iResource* loadXML(const String& path) { return new cXML(path); }

const sResourceKind kKinds[] = {
    {RT_XML, &loadXML, false},
};

std::vector<sResourceKind>& registered() {
    static std::vector<sResourceKind> kinds;
    return kinds;
}

} // namespace

void registerResourceKind(const sResourceKind& kind) {
    auto& kinds = registered();
    std::erase_if(kinds, [&](const sResourceKind& k) { return k.type == kind.type; });
    if (kind.load) kinds.push_back(kind);
}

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
