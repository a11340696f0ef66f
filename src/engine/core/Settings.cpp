// The settings store: typed values written as texts, and the settings file written back.
#include "engine/core/Settings.h"

#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"

namespace Engine {

// Fills the store from its file on construction, takes typed values as texts and writes everything
// back on request. Each setter turns its value into wide text and hands it to the base class's
// store, which checks the names and moves the stamp. Changes live only in the map until save turns
// it into one XML text, under the same file name that was loaded.
cSettings::cSettings(const String& _file_name) : cPropertyStore(_file_name) {
    guard("cSettings::cSettings(const String &_file_name)", [&] { load(_file_name); });
}

namespace {

// Texts and names are narrow on the way in, while the map's values and the saved file are wide.
WString wide(const String& text) { return stringToWString(text); }

} // namespace

void cSettings::setPropertyT(const String& _section, const String& _key, const DXColor& _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, const DXColor &_value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

// The one overload that stores its text as it is; the others pass through narrow text.
void cSettings::setPropertyT(const String& _section, const String& _key, const WString& _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, const WString &_value)",
          [&] { store(_section, _key, _value); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, const String& _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, const String &_value)",
          [&] { store(_section, _key, wide(_value)); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, const Vector3& _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, const Vector3 &_value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

// Rounding to six digits means that a value may read back slightly changed: 0.1234567 is stored as
// 0.123457.
void cSettings::setPropertyT(const String& _section, const String& _key, Float _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, Float _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

// Decimal is required here, since the base class's ULong reader answers 0 for a text that begins
// with "0x".
void cSettings::setPropertyT(const String& _section, const String& _key, ULong _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, ULong _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, Long _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, Long _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, UInt _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, UInt _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, Int _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, Int _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

void cSettings::setPropertyT(const String& _section, const String& _key, Bool _value) {
    guard("void cSettings::setPropertyT(const String &_section, const String &_key, Bool _value)",
          [&] { store(_section, _key, wide(toString(_value))); });
}

// The whole text is built in memory and written by one call at the end, so a failure while
// building leaves the file untouched. A section "video" with width 800 and depth 32 becomes the
// element video with depth="32" width="800", in map order.
void cSettings::save() {
    guard("void cSettings::save()", [&] {
        WString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
        for (const auto& [section, keys] : m_properties) {
            // A name narrowed from a file may no longer be an XML name; the file must still parse.
            if (!isXmlName(section)) continue;
            text += u'<';
            text += wide(section);
            text += u' ';
            for (const auto& [key, value] : keys) {
                // A key that is not an XML name is left out alone; the rest of its section is
                // still written. Escaping keeps a quote inside a value from ending the attribute.
                if (isXmlName(key)) text += wide(key) + u"=\"" + xmlEscape(value) + u"\" ";
            }
            text += u"/>";
        }
        text += u"</main>";
        writeWStringAsXml(m_fileName, text);
    });
}

} // namespace Engine
