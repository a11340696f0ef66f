// The XML node interface every loader reads: attributes by name, children by tag or by index,
// typed node texts. A document stands for its root element, whose tag is not kept.
#pragma once

#include "engine/core/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string_view>

namespace Engine {

class iXML;

// Attributes by name, ordered code unit by code unit; names are unique.
using ATTRIBUTE_MAP = std::map<WString, WString>;
// A list of nodes that the queries append to; the caller owns the list, not the nodes.
using TAG_LIST = std::list<iXML*>;

class iXML {
public:
    // A reader calls this when done with a document from the resource cache; a document answers
    // true and stays cached.
    virtual Bool release() = 0;
    // Deletes the node and its whole subtree.
    virtual ~iXML() = default;

    // Children are ordered by tag (byte by byte) and, within one tag, in document order.
    // Appends the children of the tag whose attributes hold every pair of the filter; returns how many.
    virtual UInt get(const String& tag, const ATTRIBUTE_MAP& filter, TAG_LIST& out) = 0;
    // Appends every child of the tag; returns how many.
    virtual UInt get(const String& tag, TAG_LIST& out) = 0;
    // The first child of the tag; out unchanged and false when there is none.
    virtual Bool getChild(const String& tag, iXML*& out) = 0;
    // The child at that position of the child order (and its tag when asked); false past the end.
    virtual Bool get(UInt index, iXML*& out, String* tag = nullptr) = 0;

    // The text of the first child of the tag, read as the type; out unchanged and false when there is none.
    virtual Bool getNode(const String& tag, Bool& out) = 0;
    virtual Bool getNode(const String& tag, DXColor& out) = 0;
    virtual Bool getNode(const String& tag, Vector2& out) = 0;
    virtual Bool getNode(const String& tag, LongLong& out) = 0;
    virtual Bool getNode(const String& tag, Double& out) = 0;
    virtual Bool getNode(const String& tag, Float& out) = 0;
    virtual Bool getNode(const String& tag, ULong& out) = 0;
    virtual Bool getNode(const String& tag, Long& out) = 0;
    virtual Bool getNode(const String& tag, Int& out) = 0;
    virtual Bool getNode(const String& tag, WString& out) = 0;
    virtual Bool getNode(const String& tag, String& out) = 0;

    // The position of the first child in the child order.
    virtual TAG_LIST::iterator getFirst() = 0;

    // The node text: narrowed unit by unit (ending at the first unit above 255), or wide.
    virtual String getText() = 0;
    virtual WString getWText() = 0;
    // The node text read as the type into a zero value; an empty or unreadable text gives zero.
    virtual Float getFloat() = 0;
    virtual Double getDouble() = 0;
    virtual Int getInt() = 0;
    virtual UInt getUInt() = 0;
    virtual Long getLong() = 0;
    virtual ULong getULong() = 0;
    virtual LongLong getLongLong() = 0;
    virtual Vector2 getVector2() = 0;
    // One hexadecimal number ("0x" allowed), always taken as 0xAARRGGBB.
    virtual DXColor getDXColor() = 0;
    virtual Bool getBool() = 0;

    // The index-th attribute in name order, through a position shared by all nodes and valid until
    // the next call; null past the end.
    virtual const ATTRIBUTE_MAP::const_iterator* operator[](UInt index) = 0;
    // The attribute's value, or an empty text when the node has none of that name.
    virtual WString operator[](const char16_t* name) = 0;
    virtual WString operator[](const WString& name) = 0;
    // The values of several attributes at once, in the order of the names; an empty text for each
    // name the node does not have. A loader that asks the same names of many nodes reads them so
    // (through cAttributeNames); the set's key is equal for equal lists of names (0: no key), so
    // that a node asked the same set again may answer from what it found the first time.
    virtual void getAttributeValues(const std::u16string_view* names, std::size_t count, std::uint64_t setKey, WString* values) = 0;
    virtual ATTRIBUTE_MAP::const_iterator getFirstAttribute() = 0;

    virtual UInt getNodeCount() = 0;
    virtual UInt getNodeCount(const String& tag) = 0;
    virtual const ATTRIBUTE_MAP& getAttributes() = 0;
    virtual UInt getAttributeCount() = 0;
    virtual UInt getChildCount() = 0;
};

// A fixed set of attribute names that a loader reads from every node it loads, asked of a node
// together (a node asked a set again answers it without a search). A name's position in the set is
// known when the program is built:
//   constexpr cAttributeNames kKeys(u"position", u"size");
//   const auto values = kKeys.read(xml);
//   fromString(m_size, values[kKeys[u"size"]]);
template <std::size_t N>
class cAttributeNames {
public:
    template <class... T>
    consteval explicit cAttributeNames(const T&... _names) : m_names {std::u16string_view(_names)...} {
        // FNV-1a over the names, each closed by a unit no text holds.
        std::uint64_t key = 0xCBF29CE484222325ull;
        for (std::u16string_view name : m_names) {
            for (char16_t unit : name) key = (key ^ unit) * 0x100000001B3ull;
            key = (key ^ 0xFFFFu) * 0x100000001B3ull;
        }
        m_key = key == 0 ? 1 : key;
    }

    // The position of a name in the set; a name outside the set does not compile.
    consteval std::size_t operator[](std::u16string_view _name) const {
        for (std::size_t k = 0; k < N; ++k) {
            if (m_names[k] == _name) return k;
        }
        throw "The name is not in the set.";
    }

    // Every value of the set, in its order; an empty text for a name the node does not have.
    std::array<WString, N> read(iXML& _xml) const {
        std::array<WString, N> values;
        _xml.getAttributeValues(m_names.data(), N, m_key, values.data());
        return values;
    }

private:
    std::array<std::u16string_view, N> m_names;
    std::uint64_t m_key = 0;
};

template <class... T>
cAttributeNames(const T&...) -> cAttributeNames<sizeof...(T)>;

} // namespace Engine
