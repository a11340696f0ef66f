// The player's settings of "sys/settings.xml", written back by an explicit save at shutdown.
#pragma once

#include "engine/core/PropertyStore.h"
#include "engine/core/Singleton.h"

namespace Engine {

class cSettings : public cSingleton<cSettings>, public cPropertyStore {
public:
    explicit cSettings(const String& _file_name);
    // Writes nothing: the engine's shutdown calls save first.
    ~cSettings() override = default;

    using cPropertyStore::getPropertyT;

    // Stores the value's text, creating the section and key: a colour as "0x" and eight hexadecimal
    // digits AARRGGBB, a Vector3 as three Floats between blanks, a Float with six significant digits,
    // integers in decimal, a Bool as "1" or "0". Names that are not XML names throw.
    virtual void setPropertyT(const String& _section, const String& _key, const DXColor& _value);
    virtual void setPropertyT(const String& _section, const String& _key, const WString& _value);
    virtual void setPropertyT(const String& _section, const String& _key, const String& _value);
    virtual void setPropertyT(const String& _section, const String& _key, const Vector3& _value);
    virtual void setPropertyT(const String& _section, const String& _key, Float _value);
    virtual void setPropertyT(const String& _section, const String& _key, ULong _value);
    virtual void setPropertyT(const String& _section, const String& _key, Long _value);
    virtual void setPropertyT(const String& _section, const String& _key, UInt _value);
    virtual void setPropertyT(const String& _section, const String& _key, Int _value);
    virtual void setPropertyT(const String& _section, const String& _key, Bool _value);
    // A literal text is a String, not a Bool.
    void setPropertyT(const String& _section, const String& _key, const char* _value) { setPropertyT(_section, _key, String(_value)); }

    // Writes the whole store to the file name, in the shared directory, as UTF-16LE XML with a
    // byte-order mark: the declaration, "<main>", one empty element per section with its keys as
    // attributes (values escaped), "</main>", sections and keys in byte order, no line breaks.
    void save();
};

} // namespace Engine
