// Reading a document of the resource cache: given back once read, also when reading it fails.
#pragma once

#include "engine/core/Types.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"

namespace Engine {

// Calls read with the document at that path; a missing file fails with the file layer's message.
template <class F>
void readDocument(const String& _path, F&& _read) {
    cResourceManager* cache = cResourceManager::instance();
    if (!cache) throw "No resource cache.";
    iXML* document = cache->getXML(_path);
    try {
        _read(document);
    } catch (...) {
        document->release();
        throw;
    }
    document->release();
}

} // namespace Engine
