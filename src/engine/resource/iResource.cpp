// The reference count of a resource, and its leaving the cache when it is deleted.
#include "engine/resource/iResource.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/resource/ResourceManager.h"

#include <memory>

namespace Engine {

// Keeps the count that decides whether the cache may delete a resource, and unhooks the resource
// from the cache on destruction. The count starts at 1 for whoever caused the load.
iResource::iResource(const String& name) : m_name(name) {}

iResource::~iResource() {
    // The derived part is already destroyed here, so the cache may use the pointer only as a key.
    if (cResourceManager* cache = cResourceManager::instance()) cache->releaseResource(this);
}

iResource* iResource::addRef() {
    ++m_count;
    return this;
}

// From 2 the count goes to 1 and the answer is false; from 1 it goes to 0 and the answer is true.
Bool iResource::release() { return --m_count < 1; }

Bool iResource::isUsed() { return m_count > 0; }

const String& iResource::getName() { return m_name; }

std::vector<char> readResourceFile(const String& _path) {
    return guard("std::vector<char> readResourceFile(const String &_path)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) throw "No file manager.";
        const std::unique_ptr<iFile> file(files->open(_path));
        return readWholeFile(file.get(), _path);
    });
}

} // namespace Engine
