// The base of every cached resource: a reference count and the lower-cased path it was loaded from.
#pragma once

#include "platform/Types.h"

#include <vector>

namespace Engine {

// What getType answers.
enum eResourceType : Int {
    RT_TEXTURE = 0,
    RT_XML = 1,
    RT_FONT = 2,
    RT_SHADER = 3,
    RT_SOUND = 4,
    RT_MESH = 5,
    RT_ANIMATION = 6,
    RT_TEXT_TEXTURE = 7,   // never cached
};

class iResource {
public:
    // A new resource holds one reference.
    explicit iResource(const String& name = String());
    // Tells the cache, when there is one, to forget this resource.
    virtual ~iResource();

    virtual Int getType() = 0;
    // Release and recreate the resource's device objects; nothing to do by default.
    virtual void preUpdate() {}
    virtual void update() {}
    // Takes a reference and answers the resource itself.
    virtual iResource* addRef();
    // Gives a reference back; true when the count fell below 1. Never deletes: the cache does that
    // when it is told to clear what nobody holds.
    virtual Bool release();
    // True while the count is above 0.
    virtual Bool isUsed();
    virtual const String& getName();

    Int getCount() const { return m_count; }

    iResource(const iResource&) = delete;
    iResource& operator=(const iResource&) = delete;

protected:
    Int m_count = 1;
    String m_name;
};

// The whole file of the path, read through the file manager: what every kind loads from.
std::vector<char> readResourceFile(const String& _path);

} // namespace Engine
