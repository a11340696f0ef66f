// The XML node interface every loader reads: attributes by name, children by tag or by index,
// typed node texts. A document stands for its root element, whose tag is not kept.
#pragma once

#include "engine/core/Types.h"

#include <list>
#include <map>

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
    virtual ATTRIBUTE_MAP::const_iterator getFirstAttribute() = 0;

    virtual UInt getNodeCount() = 0;
    virtual UInt getNodeCount(const String& tag) = 0;
    virtual const ATTRIBUTE_MAP& getAttributes() = 0;
    virtual UInt getAttributeCount() = 0;
    virtual UInt getChildCount() = 0;
};

} // namespace Engine
