// What the services below the resource cache need of it: cached documents by path, and forgetting
// a path so that the next read takes the file again. The resource cache implements it; code of this
// module reaches it through current() and never names the cache itself.
#pragma once

#include "engine/core/iXML.h"

namespace Engine {

class iDocumentCache {
public:
    // The cache of the process, or null while there is none.
    static iDocumentCache* current() { return s_current; }

    // The document of the relative path, with one more reference; a reader gives it back with
    // iXML::release.
    virtual iXML* getXML(const String& _path) = 0;
    // Forgets the document cached under this exact path; the next get reads the file again.
    virtual void releaseResource(const String& _path) = 0;

    iDocumentCache(const iDocumentCache&) = delete;
    iDocumentCache& operator=(const iDocumentCache&) = delete;

protected:
    // The first live cache is the current one.
    iDocumentCache() {
        if (!s_current) s_current = this;
    }
    virtual ~iDocumentCache() {
        if (s_current == this) s_current = nullptr;
    }

private:
    inline static iDocumentCache* s_current = nullptr;
};

} // namespace Engine
