// One node of an XML document and the store every node of the document lives in. Nodes, their
// attribute and child tables and the bytes their strings point into come from one arena that the
// document frees in one step; texts become WString only when a query asks for them.
#pragma once

#include "engine/core/iXML.h"

#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace Engine {

class cXmlNode;

// A string in the document's bytes: UTF-8 (text form) or UTF-16LE (binary form) for attributes
// and texts, plain bytes for tags. A UTF-16LE string ends at its first zero unit.
struct sXmlString {
    const char* data = nullptr;
    UInt bytes = 0;

    std::string_view view() const { return {data, bytes}; }
};

struct sXmlAttribute {
    sXmlString name;
    sXmlString value;
};

// The arena of one document and what it takes to read its strings.
struct sXmlStore {
    explicit sXmlStore(std::size_t expected) : arena(expected < 4096 ? 4096 : expected) {}
    ~sXmlStore();
    sXmlStore(const sXmlStore&) = delete;
    sXmlStore& operator=(const sXmlStore&) = delete;

    template <class T>
    T* make(std::size_t count) {
        return static_cast<T*>(arena.allocate(count * sizeof(T), alignof(T)));
    }

    std::pmr::monotonic_buffer_resource arena;
    // Strings of attributes and texts are UTF-16LE (binary form), else UTF-8.
    Bool wide = false;
    // Nodes that made a map or list for a query that hands one out; they are freed with the store.
    std::vector<cXmlNode*> withExtras;
};

class cXmlNode : public iXML {
public:
    // An empty node of that store; the readers fill its tables. A child lives in the store's arena,
    // which also frees what it makes for queries; a document is a node of its own.
    cXmlNode(sXmlStore* store, Bool child) : m_store(store), m_child(child) {}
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
    ATTRIBUTE_MAP::const_iterator getFirstAttribute() override;

    UInt getNodeCount() override { return m_childCount; }
    UInt getNodeCount(const String& tag) override;
    const ATTRIBUTE_MAP& getAttributes() override;
    UInt getAttributeCount() override { return m_attributeCount; }
    UInt getChildCount() override { return m_childCount; }

    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

protected:
    friend struct sXmlReader;

    sXmlString m_tag;
    // Names unique (the readers see to it), in document order.
    const sXmlAttribute* m_attributes = nullptr;
    UInt m_attributeCount = 0;
    // The children in document order.
    cXmlNode* const* m_children = nullptr;
    UInt m_childCount = 0;
    // The pieces of the text, in document order.
    const sXmlString* m_text = nullptr;
    UInt m_textPieces = 0;

    // The children ordered by tag (byte by byte), document order within a tag; made on first use.
    cXmlNode* const* ordered();
    WString toWString(const sXmlString& s) const;
    void appendTo(WString& out, const sXmlString& s) const;
    // Whether the string holds exactly these units.
    Bool equals(const sXmlString& s, const char16_t* units, std::size_t count) const;
    // Takes over another node's tables and store (a document adopting what a read built).
    void adopt(cXmlNode& other);

private:
    // The map and list that queries hand out references and positions into.
    struct sExtras {
        ATTRIBUTE_MAP attributes;
        Bool attributesMade = false;
        TAG_LIST children;
    };

    std::pair<cXmlNode* const*, cXmlNode* const*> childrenOf(const String& tag);
    cXmlNode* firstChild(const String& tag);
    const sXmlAttribute* find(const char16_t* name, std::size_t length) const;
    sExtras& extras();

    sXmlStore* m_store;
    Bool m_child;
    cXmlNode* const* m_ordered = nullptr;
    sExtras* m_extras = nullptr;
};

// UTF-8 to UTF-16 units, without checks: the text reader lets through only well-formed UTF-8.
void appendUtf8AsUnits(WString& out, const char* text, std::size_t length);

} // namespace Engine
