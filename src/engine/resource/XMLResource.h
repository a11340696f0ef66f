// A document as the resource cache keeps it: the XML tree of the path, a resource of kind 1 whose
// release keeps it cached.
#pragma once

#include "engine/core/XML.h"
#include "engine/resource/iResource.h"

namespace Engine {

class cXMLResource : public cXML, public iResource {
public:
    // Reads the document of that relative path as cXML does; throws as it does.
    explicit cXMLResource(const String& _path) : cXML(_path), iResource(_path) {}

    Int getType() override { return RT_XML; }
    // Both faces' release: a reader giving a document back leaves it cached and counted as it was.
    Bool release() override { return true; }
};

} // namespace Engine
