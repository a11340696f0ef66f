// An XML document: the node standing for its root element, and the store of all its nodes. Read
// from a text form through pugixml (UTF-8 or UTF-16, as the document declares or its byte-order mark
// says) or from the binary cache form, which begins with the byte ">" and is indexed where it lies.
// The resource cache keeps documents as cXMLResource (kind 1), which stay cached once read.
#pragma once

#include "engine/core/XmlNode.h"
#include "engine/core/iFile.h"

#include <memory>

namespace Engine {

class cXML : public cXmlNode {
public:
    // Deeper documents are refused by both readers.
    static constexpr UInt kMaxDepth = 256;

    // Reads the document of that relative path through the file manager. A copy in the shared
    // directory that does not parse is renamed aside (its name followed by ".damaged", or
    // ".damaged.1" and so on when that exists) and the copy in a pack or under the data root is read
    // instead. Throws the file layer's error for a missing file, and the parse message followed by
    // " filename: " and the path when it does not parse (also when no other copy exists).
    explicit cXML(const String& _path);
    // Reads the document from an open file; throws the parse message.
    cXML(iFile* _file, const String& _path);
    // Frees the whole document in one step.
    ~cXML() override;

    // Reads the whole file into this node, replacing what it held, only when all of it reads; false
    // with the error text set otherwise (this node then stays as it was).
    Bool readFromFile(iFile* _file, String& _error);
    // Reads a node record of the binary form from the file's position (skipping the mark when top is
    // set), under the same rule; the file is left right after the record.
    Bool readBinary(iFile* _file, Bool _top);
    // Writes this node in the binary form, the mark first when top is set.
    Bool writeBinary(iFile* _file, Bool _top);
    // Writes the whole document in the binary form to that file of the shared directory, through the
    // safe writer; false when it cannot be written.
    Bool writeBinary(const String& _path);

    // Giving a document back never deletes it: its owner does.
    Bool release() override { return true; }

private:
    // Takes over the store and the root of a fully read tree.
    void adoptStore(std::unique_ptr<sXmlStore> _store, cXmlNode& _root);

    std::unique_ptr<sXmlStore> m_own;
    // The path a document was read from, for the messages of its reads.
    String m_path;
};

} // namespace Engine
