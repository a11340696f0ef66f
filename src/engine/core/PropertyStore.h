// Configuration texts addressed by a section and a key, read from an XML document whose root holds
// one element per section and one attribute per key, and turned into values when they are asked for.
#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <map>

namespace Engine {

using PROPERTY_MAP = std::map<String, std::map<String, WString>>;

class cPropertyStore {
public:
    virtual ~cPropertyStore() = default;

    // True with out set from the stored text (out unchanged when the text is empty or does not read;
    // a ULong is always read in decimal). A key the store lacks is added with an empty value, so the
    // saved settings list every key that was asked for; out stays and the answer is false. Section
    // and key names that are not XML names are never added.
    virtual Bool getPropertyT(const String& _section, const String& _key, DXColor& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, WString& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, String& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, Vector3& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, Float& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, ULong& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, Long& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, UInt& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, Int& _out);
    virtual Bool getPropertyT(const String& _section, const String& _key, Bool& _out);

    // Fills the store from the document of that path, taken from the resource cache (so a copy in
    // the shared directory comes first): every element below the root is a section named by its tag,
    // each attribute a key; a repeated section adds to the first, a repeated key replaces.
    void load(const String& _file_name);

    // Whether a narrow name may stand as an element or attribute name.
    static Bool isXmlName(const String& _name);

    // A stamp of the contents: it moves with every change, and no two stores ever share one, so a
    // reader may keep what it read while the stamp of the store it read from stays.
    std::uint64_t getStamp() const { return m_stamp; }

protected:
    explicit cPropertyStore(const String& _file_name) : m_fileName(_file_name) {}

    // The stored text, or null after adding the missing key with an empty value.
    const WString* find(const String& section, const String& key);
    // Stores a text; throws for names that are not XML names.
    void store(const String& section, const String& key, const WString& value);

    PROPERTY_MAP m_properties;
    String m_fileName;

private:
    static std::uint64_t nextStamp();

    std::uint64_t m_stamp = nextStamp();
};

} // namespace Engine
