// A node of attributes only, standing in for an XML element in tests of loaders that read
// attributes; it has no children and no text.
#pragma once

#include "engine/core/iXML.h"

// Answers attribute queries from a map taken over at construction, and queries about children,
// text or numbers with zero, false or an empty value. Lookup by name ends in the WString overload,
// which the char16_t form and the batch form both call, so the three treat a missing name alike.
// The methods here leave the map unchanged after construction; the one thing they move is the
// iterator behind the lookup by index.
class cAttributeNode : public Engine::iXML {
public:
    explicit cAttributeNode(Engine::ATTRIBUTE_MAP attributes) : m_attributes(std::move(attributes)) {}

    // Reports success but frees nothing, so whoever created the node still has to end its life.
    Bool release() override { return true; }
    UInt get(const String&, const Engine::ATTRIBUTE_MAP&, Engine::TAG_LIST&) override { return 0; }
    UInt get(const String&, Engine::TAG_LIST&) override { return 0; }
    Bool getChild(const String&, iXML*&) override { return false; }
    Bool get(UInt, iXML*&, String*) override { return false; }
    Bool getNode(const String&, Bool&) override { return false; }
    Bool getNode(const String&, DXColor&) override { return false; }
    Bool getNode(const String&, Vector2&) override { return false; }
    Bool getNode(const String&, LongLong&) override { return false; }
    Bool getNode(const String&, Double&) override { return false; }
    Bool getNode(const String&, Float&) override { return false; }
    Bool getNode(const String&, ULong&) override { return false; }
    Bool getNode(const String&, Long&) override { return false; }
    Bool getNode(const String&, Int&) override { return false; }
    Bool getNode(const String&, WString&) override { return false; }
    Bool getNode(const String&, String&) override { return false; }
    Engine::TAG_LIST::iterator getFirst() override { return m_none.begin(); }
    String getText() override { return {}; }
    WString getWText() override { return {}; }
    Float getFloat() override { return 0; }
    Double getDouble() override { return 0; }
    Int getInt() override { return 0; }
    UInt getUInt() override { return 0; }
    Long getLong() override { return 0; }
    ULong getULong() override { return 0; }
    LongLong getLongLong() override { return 0; }
    Vector2 getVector2() override { return {}; }
    DXColor getDXColor() override { return {}; }
    Bool getBool() override { return false; }
    // The result points at m_position, so the next call with a valid index changes what an earlier
    // result shows; copy the iterator to keep it. With two attributes, 0 and 1 give an entry and 2
    // gives null.
    const Engine::ATTRIBUTE_MAP::const_iterator* operator[](UInt index) override {
        if (index >= m_attributes.size()) return nullptr;
        m_position = std::next(m_attributes.cbegin(), index);
        return &m_position;
    }
    WString operator[](const char16_t* name) override { return (*this)[WString(name)]; }
    // A missing attribute and one stored with an empty value both come back as an empty string.
    WString operator[](const WString& name) override {
        const auto it = m_attributes.find(name);
        return it == m_attributes.end() ? WString() : it->second;
    }
    // The caller provides room for count values. Each slot is written, with an empty string for an
    // absent name, so no old content survives.
    void getAttributeValues(const std::u16string_view* names, std::size_t count, std::uint64_t, WString* values) override {
        for (std::size_t k = 0; k < count; ++k) values[k] = (*this)[WString(names[k])];
    }
    Engine::ATTRIBUTE_MAP::const_iterator getFirstAttribute() override { return m_attributes.cbegin(); }
    UInt getNodeCount() override { return 0; }
    UInt getNodeCount(const String&) override { return 0; }
    const Engine::ATTRIBUTE_MAP& getAttributes() override { return m_attributes; }
    UInt getAttributeCount() override { return static_cast<UInt>(m_attributes.size()); }
    UInt getChildCount() override { return 0; }

private:
    Engine::ATTRIBUTE_MAP m_attributes;
    Engine::ATTRIBUTE_MAP::const_iterator m_position;
    // Stays empty; it exists so that getFirst() has a list to take an iterator from.
    Engine::TAG_LIST m_none;
};
