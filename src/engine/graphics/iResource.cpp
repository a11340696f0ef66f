// The reference count of a resource, and its leaving the cache when it is deleted.
#include "engine/graphics/iResource.h"

#include "engine/graphics/ResourceManager.h"

namespace Engine {

iResource::iResource(const String& name) : m_name(name) {}

iResource::~iResource() {
    if (cResourceManager* cache = cResourceManager::instance()) cache->releaseResource(this);
}

iResource* iResource::addRef() {
    ++m_count;
    return this;
}

Bool iResource::release() { return --m_count < 1; }

Bool iResource::isUsed() { return m_count > 0; }

const String& iResource::getName() { return m_name; }

} // namespace Engine
