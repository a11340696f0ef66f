// An XML document or one of its nodes: attributes, children filed by tag, text. Read from a text
// form through expat (UTF-8 or UTF-16, as the document declares or its byte-order mark says) or
// from the binary cache form, which begins with the byte ">". The resource cache keeps documents as
// cXMLResource (kind 1), which stay cached once read.
#pragma once

#include "engine/core/iFile.h"
#include "engine/core/iXML.h"

#include <vector>

namespace Engine {

class cXML : public iXML {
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
    // Deletes the whole subtree, without recursion.
    ~cXML() override;

    // Reads the whole file into this node, replacing what it held, only when all of it reads; false
    // with the error text set otherwise (this node then stays as it was).
    Bool readFromFile(iFile* _file, String& _error);
    // Reads a node record of the binary form from the file's position (skipping the mark when top is
    // set), under the same rule.
    Bool readBinary(iFile* _file, Bool _top);
    // Writes this node in the binary form, the mark first when top is set.
    Bool writeBinary(iFile* _file, Bool _top);
    // Writes the whole document in the binary form to that file of the shared directory, through the
    // safe writer; false when it cannot be written.
    Bool writeBinary(const String& _path);

    // Giving a document back never deletes it: its owner does.
    Bool release() override { return true; }

    UInt get(const String& tag, const ATTRIBUTE_MAP& filter, TAG_LIST& out) override;
    UInt get(const String& tag, TAG_LIST& out) override;
    Bool getChild(const String& tag, iXML*& out) override;
    Bool get(UInt index, iXML*& out, String* tag = nullptr) override;

    Bool getNode(const String& tag, Bool& out) override;
    Bool getNode(const String& tag, DXColor& out) override;
    Bool getNode(const String& tag, Vector2& out) override;
    Bool getNode(const String& tag, LongLong& out) override;
    Bool getNode(const String& tag, Double& out) override;
    Bool getNode(const String& tag, Float& out) override;
    Bool getNode(const String& tag, ULong& out) override;
    Bool getNode(const String& tag, Long& out) override;
    Bool getNode(const String& tag, Int& out) override;
    Bool getNode(const String& tag, WString& out) override;
    Bool getNode(const String& tag, String& out) override;

    TAG_LIST::iterator getFirst() override;

    String getText() override;
    WString getWText() override { return m_text; }
    Float getFloat() override;
    Double getDouble() override;
    Int getInt() override;
    UInt getUInt() override;
    Long getLong() override;
    ULong getULong() override;
    LongLong getLongLong() override;
    Vector2 getVector2() override;
    DXColor getDXColor() override;
    Bool getBool() override;

    const ATTRIBUTE_MAP::const_iterator* operator[](UInt index) override;
    WString operator[](const char16_t* name) override;
    WString operator[](const WString& name) override;
    ATTRIBUTE_MAP::const_iterator getFirstAttribute() override { return m_attributes.cbegin(); }

    UInt getNodeCount() override { return static_cast<UInt>(m_ordered.size()); }
    UInt getNodeCount(const String& tag) override;
    const ATTRIBUTE_MAP& getAttributes() override { return m_attributes; }
    UInt getAttributeCount() override { return static_cast<UInt>(m_attributes.size()); }
    UInt getChildCount() override { return static_cast<UInt>(m_ordered.size()); }

private:
    friend struct sXmlBuilder;

    // A child node, or an empty tree that a read fills.
    cXML() = default;

    // Files the children (added in document order) by tag, keeping document order within a tag.
    void fileChildren();
    // Takes over the content of a fully read tree.
    void takeContent(cXML& other);
    std::pair<std::vector<cXML*>::const_iterator, std::vector<cXML*>::const_iterator> childrenOf(const String& tag) const;
    cXML* firstChild(const String& tag) const;
    Bool readBytes(const char* data, std::size_t size, String& error);

    // The path a document was read from, for the messages of its reads; empty for a node.
    String m_path;
    String m_tag;
    ATTRIBUTE_MAP m_attributes;
    // The children in child order; they belong to this node.
    std::vector<cXML*> m_ordered;
    // The same order as a list, made by the first getFirst: most nodes are never walked that way.
    TAG_LIST m_children;
    WString m_text;
};

} // namespace Engine
