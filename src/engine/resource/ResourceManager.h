// The resource cache: one object per lower-cased relative path, shared by reference count, of the
// kind that the getter the caller uses names. Resources nobody holds stay until the cache is told to
// clear them.
//
// Adding a kind: write its class, derived from iResource, with a constructor from the lower-cased
// path that reads the file through the file manager and throws when it cannot; the module that
// owns the kind registers it (registerResourceKind: the kind number of eResourceType, a loader that
// constructs it, and whether the renderer's device reset has to release and recreate it) when its
// service starts. Its getter below then loads it; nothing else changes.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/iDocumentCache.h"
#include "engine/core/iXML.h"
#include "engine/resource/iResource.h"

#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

using RESOURCE_MAP = std::map<String, iResource*>;

// One kind of resource the cache can load.
struct sResourceKind {
    Int type;                                   // eResourceType
    iResource* (*load)(const String& path);     // constructs it from the lower-cased path
    Bool device;                                // has device objects (textures, shaders, meshes)
};

// The kind of that number: a stand-in when one is set, else the kind its module registered, else
// null (no module that loads it has started).
const sResourceKind* findResourceKind(Int _type);
// A module's kind, kept while the process runs; registering the same number again replaces it.
// Documents (kind 1) are registered by the cache itself.
void registerResourceKind(const sResourceKind& _kind);
// Puts a stand-in before the registered kind of that number, or, with a null loader, takes the
// stand-in out again; tests stand in for kinds built elsewhere with it.
void standInResourceKind(const sResourceKind& _kind);

class cResourceManager : public cSingleton<cResourceManager>, public iDocumentCache {
public:
    using cSingleton<cResourceManager>::instance;

    // Connects the file manager's notice of rewritten files, so that a rewritten file is read again.
    cResourceManager();
    // Deletes every resource, whatever its count.
    ~cResourceManager() override;

    // Each getter lower-cases the path (letters A to Z only) and answers the cached resource with one
    // more reference, or loads it with a count of 1. A path cached as another kind throws
    // "Wrong resource type." and changes nothing.
    virtual iResource* getTexture(const String& _path);
    virtual iResource* getFont(const String& _path);
    virtual iResource* getSound(const String& _path);
    virtual iResource* getMesh(const String& _path);
    virtual iResource* getAnimation(const String& _path);
    iXML* getXML(const String& _path) override;
    // Forgets the resource cached under this exact path without deleting it: the next get reads the
    // file again. The forgotten resource still belongs to the cache and is deleted with it.
    void releaseResource(const String& _path) override;
    // Forgets that resource everywhere (its destructor calls this).
    virtual void releaseResource(iResource* _resource);
    // Deletes every sound.
    virtual void deleteAllSoundResource();
    // preUpdate and update of every texture, shader and mesh handed out.
    virtual void preResetGraphics();
    virtual void restoreGraphics();
    // preUpdate and then update of every cached texture.
    virtual void refresh();
    // The path the resource is cached under; throws "Unknown resource." when it is not cached.
    virtual const String& getResourceName(const iResource* _resource);
    // Writes the resource log of the whole cache: UTF-16LE without a byte-order mark, root
    // "ResourceLog", one "Tag" with "Path" and "Type" per resource in path order.
    virtual void resourcesToLog(const String& _path);
    // Loads the resources that the log's children first to last - 1 list, giving each reference back
    // at once; children without a "Type" or with a kind outside 0 to 6 are skipped.
    virtual void logToResources(iXML* _log, UInt _first, UInt _last);
    // Delete every resource whose count is below 1 (documents keep theirs).
    virtual void clear();
    virtual void clearUseless();
    virtual void getResourceList(RESOURCE_MAP& _list);
    // Loads through the getter of the kind that the extension names; null for any other extension.
    virtual iResource* getResourceByExtension(const String& _path);
    // Deletes the resource of this exact path when nobody holds it.
    virtual void unloadUselessResource(const String& _path);
    virtual iResource* getShader(const String& _path);

    // The get behind every getter.
    iResource* getResource(const String& _path, Int _type);

private:
    void deleteUnused();

    RESOURCE_MAP m_resources;
    // The same resources by hash, for the lookups of every get.
    std::unordered_map<String, iResource*> m_byPath;
    std::map<iResource*, String> m_names;
    std::set<iResource*> m_device_resources;
    // Resources forgotten by path, kept until nobody holds them or the cache goes.
    std::set<iResource*> m_detached;
};

} // namespace Engine
