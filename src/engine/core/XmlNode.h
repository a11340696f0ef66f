// One node of an XML document. A node stands for an element of pugixml's tree (text form) or for a
// record of the binary form, both kept in the document's store; it makes its children on first
// use, from the store's arena, and converts names, values and texts to WString only when a query
// asks for them.
#pragma once

#include "engine/core/iXML.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace Engine {

struct sXmlStore;

class cXmlNode : public iXML {
public:
    // A node of that store. A child lives in the store's arena, which also frees what it makes for
    // queries; a document is a node of its own.
    cXmlNode(sXmlStore* _store, Bool _child) : m_store(_store), m_child(_child) {}
    // Frees only what the node made for queries; the store frees the rest.
    ~cXmlNode() override;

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
    WString getWText() override;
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
    void getAttributeValues(const std::u16string_view* names, std::size_t count, std::uint64_t setKey, WString* values) override;
    ATTRIBUTE_MAP::const_iterator getFirstAttribute() override;

    UInt getNodeCount() override { return children().count; }
    UInt getNodeCount(const String& tag) override;
    const ATTRIBUTE_MAP& getAttributes() override;
    UInt getAttributeCount() override;
    UInt getChildCount() override { return children().count; }

    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

protected:
    friend struct sXmlReader;

    // The children ordered by tag (byte by byte), document order within a tag.
    struct sChildren {
        cXmlNode* const* nodes;
        UInt count;
    };
    sChildren children();
    // An element of the text form with its tag, as the reader finds them while the text is at hand.
    struct sKnownChild {
        pugi::xml_node_struct* element;
        const char* tag;
        UInt tagBytes;
        std::uint64_t tagKey[2];
    };
    // Makes the children table: of the given elements of the text form when the reader found them
    // already, else of what the node stands for.
    void makeChildren(const std::vector<sKnownChild>* _known = nullptr);
    // The tag of an element name as the queries see it: each character up to U+00FF becomes its
    // byte, and the tag ends at the first character above.
    static std::pair<const char*, UInt> narrowTag(sXmlStore& _store, const char* _name);
    // The first sixteen bytes of a tag as two numbers that order as the bytes do.
    static void tagKeyOf(const char* _tag, UInt _bytes, std::uint64_t* _key);
    // Takes over another node's place in a store (a document adopting what a read built).
    void adopt(cXmlNode& _other);
    // Appends this node's record of the binary form: attributes in name order, children in tag
    // order, then the text.
    void writeRecord(std::string& _out);

    // What the node stands for: an element of the text form, or a node number of the binary form.
    pugi::xml_node_struct* m_element = nullptr;
    UInt m_index = 0;
    // The tag, narrowed as the queries see it.
    const char* m_tag = "";
    UInt m_tagBytes = 0;
    // The first sixteen bytes of the tag, for ordering (tagKey).
    std::uint64_t m_tagKey[2] = {};

private:
    // The map and list that queries hand out references and positions into.
    struct sExtras;
    sExtras& extras();
    // Puts the children in tag order, document order kept within a tag.
    static void orderByTag(cXmlNode** _table, UInt _count);
    // Calls visit(name, value) for each attribute in document order; in the binary form a later
    // attribute of an equal name replaces an earlier one, so the last call for a name counts.
    template <class F>
    void forEachAttribute(F _visit) const;
    // The value of the attribute of that name, false when there is none.
    Bool findAttribute(const char16_t* _name, std::size_t _length, WString* _value) const;
    // The table of attributes of a text-form node asked often, made on first need: counts that
    // many asks and answers null while the node is not asked often enough (or is of the binary form).
    const sExtras* lookupTable(std::size_t _asks) const;
    cXmlNode* firstChild(const String& tag);
    std::pair<cXmlNode* const*, cXmlNode* const*> childrenOf(const String& tag);

    sXmlStore* m_store;
    cXmlNode* const* m_ordered = nullptr;
    UInt m_childCount = 0;
    UInt m_attributeCount = 0;
    Bool m_child;
    Bool m_childrenMade = false;
    Bool m_attributesCounted = false;
    // How often the attributes were looked up, counted up to the point where they get a table.
    mutable std::uint16_t m_lookups = 0;
    sExtras* m_extras = nullptr;
};

} // namespace Engine
