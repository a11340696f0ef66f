// The kind registry: the kinds the modules registered, and the stand-ins tests put before them.
#include "engine/resource/ResourceManager.h"
#include "engine/resource/XMLResource.h"

#include <map>

namespace Engine {

namespace {

iResource* loadXML(const String& path) { return new cXMLResource(path); }

std::map<Int, sResourceKind>& registered() {
    static std::map<Int, sResourceKind> kinds {{RT_XML, {RT_XML, &loadXML, false}}};
    return kinds;
}

std::map<Int, sResourceKind>& standIns() {
    static std::map<Int, sResourceKind> kinds;
    return kinds;
}

} // namespace

void registerResourceKind(const sResourceKind& kind) {
    if (kind.load) registered()[kind.type] = kind;
    else registered().erase(kind.type);
}

void standInResourceKind(const sResourceKind& kind) {
    if (kind.load) standIns()[kind.type] = kind;
    else standIns().erase(kind.type);
}

const sResourceKind* findResourceKind(Int type) {
    if (const auto it = standIns().find(type); it != standIns().end()) return &it->second;
    if (const auto it = registered().find(type); it != registered().end()) return &it->second;
    return nullptr;
}

} // namespace Engine
