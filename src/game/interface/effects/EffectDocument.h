// How every effect reads its look: the document from the resource cache, given back once read,
// also when reading it fails.
#pragma once

#include "engine/core/Types.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"

// Calls read with the document at that path; a missing file fails with the file layer's message.
template <class F>
void readEffectDocument(const String& _path, F&& _read) {
    Engine::cResourceManager* cache = Engine::cResourceManager::instance();
    if (!cache) throw "No resource cache.";
    Engine::iXML* document = cache->getXML(_path);
    try {
        _read(document);
    } catch (...) {
        document->release();
        throw;
    }
    document->release();
}
