// The resource cache: lookups and loads by kind, reference-counted deletion, resource logs.
#include "engine/resource/ResourceManager.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"
#include "engine/resource/XMLResource.h"

#include <vector>

namespace Engine {

namespace {

// Keeps loaded resources in step across several containers: by path (ordered and hashed), by
// pointer, by need of the device, and a set of detached ones. A get fills the first groups. A
// rewritten file arrives through this hook and moves its resource to the detached set, so holders
// keep their pointer while the next get loads afresh. Deleting a resource is what finally removes
// it, because its destructor calls back into releaseResource with its own pointer; code that
// deletes while walking a container must therefore collect first.
void onFileChanged(const String& key) {
    if (cResourceManager* cache = cResourceManager::instance()) cache->releaseResource(key);
}

} // namespace

cResourceManager::cResourceManager() { cFileManager::setFileChangedHook(&onFileChanged); }

cResourceManager::~cResourceManager() {
    // The hook goes first, so no file notice reaches a cache that is being taken apart.
    cFileManager::setFileChangedHook(nullptr);
    // Each deletion takes the resource out of the containers through its destructor.
    while (!m_resources.empty()) delete m_resources.begin()->second;
    while (!m_detached.empty()) delete *m_detached.begin();
    m_names.clear();
    m_device_resources.clear();
}

iResource* cResourceManager::getResource(const String& _path, Int _type) {
    return guard("iResource* cResourceManager::getResource(const String &_path, Int _type)", [&] {
        // The key is made in a buffer kept between calls: a found resource costs no allocation.
        static thread_local String key;
        key.assign(_path);
        key = lowerCase(std::move(key));
        if (const auto it = m_byPath.find(key); it != m_byPath.end()) {
            // One path has one entry whatever its kind, so the kind is checked before a reference
            // is taken and a mismatch leaves the count alone.
            if (it->second->getType() != _type) throw "Wrong resource type.";
            return it->second->addRef();
        }
        // A load may get other resources, which reuse the buffer.
        const String path = key;
        const sResourceKind* kind = findResourceKind(_type);
        if (!kind) throw cString("No loader for resource kind " + std::to_string(_type) + ".");
        // Nothing is stored until the loader returns. When it throws, the containers hold no trace
        // of the path and the next get tries again.
        iResource* resource = kind->load(path);
        // These entries must be made together, since both forms of releaseResource rely on finding
        // the same path and pointer in each map. The count of 1 from the constructor is the
        // caller's reference, so no addRef follows.
        m_resources[path] = resource;
        m_byPath[path] = resource;
        m_names[resource] = path;
        if (kind->device) m_device_resources.insert(resource);
        return resource;
    });
}

iResource* cResourceManager::getTexture(const String& _path) {
    return guard("iResource* cResourceManager::getTexture(const String &_path)", [&] { return getResource(_path, RT_TEXTURE); });
}

iResource* cResourceManager::getFont(const String& _path) {
    return guard("iResource* cResourceManager::getFont(const String &_path)", [&] { return getResource(_path, RT_FONT); });
}

iResource* cResourceManager::getSound(const String& _path) {
    return guard("iResource* cResourceManager::getSound(const String &_path)", [&] { return getResource(_path, RT_SOUND); });
}

iResource* cResourceManager::getMesh(const String& _path) {
    return guard("iResource* cResourceManager::getMesh(const String &_path)", [&] { return getResource(_path, RT_MESH); });
}

iResource* cResourceManager::getAnimation(const String& _path) {
    return guard("iResource* cResourceManager::getAnimation(const String &_path)", [&] { return getResource(_path, RT_ANIMATION); });
}

iResource* cResourceManager::getShader(const String& _path) {
    return guard("iResource* cResourceManager::getShader(const String &_path)", [&] { return getResource(_path, RT_SHADER); });
}

iXML* cResourceManager::getXML(const String& _path) {
    return guard("iXML* cResourceManager::getXML(const String &_path)", [&]() -> iXML* {
        return static_cast<cXMLResource*>(getResource(_path, RT_XML));
    });
}

void cResourceManager::releaseResource(const String& _path) {
    guard("void cResourceManager::releaseResource(const String &_path)", [&] {
        // Keys are lower-cased and this path is not, so one with capital letters finds nothing.
        const auto it = m_resources.find(_path);
        if (it == m_resources.end()) return;
        iResource* resource = it->second;
        // The key string lives in the map node, so the hash entry is erased while the iterator is
        // still valid.
        m_byPath.erase(it->first);
        m_resources.erase(it);
        m_names.erase(resource);
        m_device_resources.erase(resource);
        // The cache still owns the object. If it is held twice when its file changes, the next get
        // makes a second object with count 1, and the old one stays until both holders let go and
        // a clear runs.
        m_detached.insert(resource);
    });
}

void cResourceManager::releaseResource(iResource* _resource) {
    guard("void cResourceManager::releaseResource(iResource *_resource)", [&] {
        // This runs from the resource's destructor, so the pointer serves only as a key and no
        // virtual call may be made through it. A detached resource has no name entry, which keeps
        // its deletion from removing a newer resource cached under the same path. For a resource
        // that was never cached, every erase here does nothing.
        if (const auto it = m_names.find(_resource); it != m_names.end()) {
            m_byPath.erase(it->second);
            m_resources.erase(it->second);
            m_names.erase(it);
        }
        m_device_resources.erase(_resource);
        m_detached.erase(_resource);
    });
}

void cResourceManager::deleteAllSoundResource() {
    guard("void cResourceManager::deleteAllSoundResource()", [&] {
        // Gathered first because each delete erases from m_resources. Counts are not consulted, so
        // whoever holds a sound, such as a channel that releases it in its destructor, has to be
        // gone before this call.
        std::vector<iResource*> sounds;
        for (const auto& [path, resource] : m_resources) {
            if (resource->getType() == RT_SOUND) sounds.push_back(resource);
        }
        for (iResource* sound : sounds) delete sound;
    });
}

void cResourceManager::preResetGraphics() {
    guard("void cResourceManager::preResetGraphics()", [&] {
        // The first half of a device reset, with restoreGraphics as the second. An override must
        // not delete resources, as that would erase from the set being walked.
        for (iResource* resource : m_device_resources) resource->preUpdate();
    });
}

void cResourceManager::restoreGraphics() {
    guard("void cResourceManager::restoreGraphics()", [&] {
        for (iResource* resource : m_device_resources) resource->update();
    });
}

void cResourceManager::refresh() {
    guard("void cResourceManager::refresh()", [&] {
        for (const auto& [path, resource] : m_resources) {
            if (resource->getType() != RT_TEXTURE) continue;
            resource->preUpdate();
            resource->update();
        }
    });
}

const String& cResourceManager::getResourceName(const iResource* _resource) {
    // The explicit return type keeps this a reference into m_names; a deduced one would copy the
    // string. The reference lasts until the resource leaves the cache.
    return guard("const String& cResourceManager::getResourceName(const iResource *_resource)", [&]() -> const String& {
        const auto it = m_names.find(const_cast<iResource*>(_resource));
        if (it == m_names.end()) throw "Unknown resource.";
        return it->second;
    });
}

void cResourceManager::resourcesToLog(const String& _path) {
    guard("void cResourceManager::resourcesToLog(const String &_path)", [&] {
        WString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
        for (const auto& [path, resource] : m_resources) {
            text += u"<Tag Path=\"" + xmlEscape(stringToWString(path)) + u"\" Type=\"" +
                    stringToWString(std::to_string(resource->getType())) + u"\" />\n";
        }
        text += u"</ResourceLog>";
        cFileManager* files = cFileManager::instance();
        if (!files) throw "No file manager.";
        files->replaceFile(_path, toUtf16LeBytes(text));
    });
}

void cResourceManager::logToResources(iXML* _log, UInt _first, UInt _last) {
    guard("void cResourceManager::logToResources(iXML *_log, UInt _first, UInt _last)", [&] {
        for (UInt i = _first; i < _last; ++i) {
            iXML* child = nullptr;
            if (!_log->get(i, child)) continue;
            // -1 matches no case below, so it leads to the default branch unless a number is read.
            Int type = -1;
            fromString(type, (*child)[u"Type"]);
            const String path = wstringToString((*child)[u"Path"]);
            // Each get is paired with a release, so a newly loaded resource stays cached with
            // count 0, ready for its first user, and a clear before then deletes it. One that was
            // already held ends with the count it had.
            switch (type) {
            case RT_TEXTURE: getTexture(path)->release(); break;
            case RT_XML: getXML(path)->release(); break;
            case RT_FONT: getFont(path)->release(); break;
            case RT_SHADER: getShader(path)->release(); break;
            case RT_SOUND: getSound(path)->release(); break;
            case RT_MESH: getMesh(path)->release(); break;
            case RT_ANIMATION: getAnimation(path)->release(); break;
            default: break;   // no "Type", or a kind that is never cached
            }
        }
    });
}

void cResourceManager::deleteUnused() {
    // Collected first: each deletion changes the containers through the resource's destructor.
    std::vector<iResource*> unused;
    // A resource is either cached by path or detached, never both, so the two passes cannot list
    // it twice. Documents never drop below their first reference and are passed over. A resource
    // that reaches 0 only through the deletions below waits for the next call.
    for (const auto& [path, resource] : m_resources) {
        if (!resource->isUsed()) unused.push_back(resource);
    }
    for (iResource* resource : m_detached) {
        if (!resource->isUsed()) unused.push_back(resource);
    }
    for (iResource* resource : unused) delete resource;
}

void cResourceManager::clear() {
    guard("void cResourceManager::clear()", [&] { deleteUnused(); });
}

void cResourceManager::clearUseless() {
    guard("void cResourceManager::clearUseless()", [&] { deleteUnused(); });
}

void cResourceManager::getResourceList(RESOURCE_MAP& _list) {
    // Copies the map but takes no references, so the pointers are good only while the cache keeps
    // those resources.
    guard("void cResourceManager::getResourceList(RESOURCE_MAP &_list)", [&] { _list = m_resources; });
}

iResource* cResourceManager::getResourceByExtension(const String& _path) {
    return guard("iResource* cResourceManager::getResourceByExtension(const String &_path)", [&]() -> iResource* {
        const auto dot = _path.rfind('.');
        // Only the extension is lower-cased here: "Stone.DDS" gives "dds", and getResource
        // lower-cases the whole path later. Without a dot the extension is empty and the answer is
        // null.
        const String ext = dot == String::npos ? String() : lowerCase(_path.substr(dot + 1));
        if (ext == "dds" || ext == "jng" || ext == "png" || ext == "jpg" || ext == "tga" || ext == "bmp") return getTexture(_path);
        // iXML and iResource are separate bases of the document, so the way from one to the other
        // leads through the class that has both.
        if (ext == "xml") return static_cast<cXMLResource*>(getXML(_path));
        if (ext == "fnt") return getFont(_path);
        if (ext == "vsh") return getShader(_path);
        if (ext == "ogg" || ext == "wav") return getSound(_path);
        if (ext == "mesh") return getMesh(_path);
        if (ext == "anim") return getAnimation(_path);
        return nullptr;
    });
}

void cResourceManager::unloadUselessResource(const String& _path) {
    guard("void cResourceManager::unloadUselessResource(const String &_path)", [&] {
        const auto it = m_resources.find(_path);
        // The destructor erases the map entry, so the iterator must not be used after the delete.
        if (it != m_resources.end() && !it->second->isUsed()) delete it->second;
    });
}

} // namespace Engine
