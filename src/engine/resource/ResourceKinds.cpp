// The kind registry: the kinds the modules registered, and the stand-ins tests put before them.
#include "engine/resource/ResourceManager.h"
#include "engine/resource/XMLResource.h"

#include <map>

namespace Engine {

namespace {

iResource* loadXML(const String& _path) { return new cXMLResource(_path); }

std::map<Int, sResourceKind>& registered() {
    static std::map<Int, sResourceKind> kinds{{RT_XML, {RT_XML, &loadXML, false}}};
    return kinds;
}

std::map<Int, sResourceKind>& standIns() {
    static std::map<Int, sResourceKind> kinds;
    return kinds;
}

} // namespace

void registerResourceKind(const sResourceKind& _kind) {
    if (_kind.load)
        registered()[_kind.type] = _kind;
    else
        registered().erase(_kind.type);
}

void standInResourceKind(const sResourceKind& _kind) {
    if (_kind.load)
        standIns()[_kind.type] = _kind;
    else
        standIns().erase(_kind.type);
}

// The pointer leads into a map entry: other registrations leave it valid, replacing this kind
// changes what it shows, and erasing the kind ends it.
const sResourceKind* findResourceKind(Int _type) {
    if (const auto it = standIns().find(_type); it != standIns().end()) return &it->second;
    if (const auto it = registered().find(_type); it != registered().end()) return &it->second;
    return nullptr;
}

} // namespace Engine
