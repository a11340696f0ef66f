// Loading a section-and-key store from an XML document and reading typed values from its texts.
#include "engine/core/PropertyStore.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iDocumentCache.h"

#include <atomic>
#include <memory>

namespace Engine {

namespace {

// The text up to its first zero unit, as the number readers take it.
WString beforeZero(const WString& text) { return text.substr(0, text.find(u'\0')); }

// Bytes from 0xC0 up count as letters, apart from 0xD7 and 0xF7, the multiplication and division
// signs of Latin-1. The parameter is unsigned because a plain char may be signed, and an accented
// letter would then compare below 'A'.
Bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

} // namespace

// The empty test comes first, so that _name[0] is a real character. The first character is held to
// the stricter rule: "a-1" passes, "1a" and "-a" do not.
Bool cPropertyStore::isXmlName(const String& _name) {
    if (_name.empty() || !isNameStart(static_cast<unsigned char>(_name[0]))) return false;
    for (char ch : _name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!isNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != 0xB7) return false;
    }
    return true;
}

// Adds to what the store already holds and clears nothing, so texts that the document does not
// mention stay. Throws when there is no current resource cache.
void cPropertyStore::load(const String& _file_name) {
    guard("void cPropertyStore::load(const String &_file_name)", [&] {
        iDocumentCache* cache = iDocumentCache::current();
        if (!cache) throw "No resource cache.";
        // Deleting the document also takes it out of the cache.
        std::unique_ptr<iXML> document(cache->getXML(_file_name));
        // Taken before the change, so that a load that fails half way has moved it too.
        m_stamp = nextStamp();
        for (UInt k = 0; k < document->getChildCount(); ++k) {
            iXML* section = nullptr;
            String tag;
            document->get(k, section, &tag);
            // The section is created here, together with its first key, so an element without
            // attributes leaves no entry.
            for (const auto& [name, value] : section->getAttributes()) m_properties[tag][wstringToString(name)] = value;
        }
    });
}

// The result points into the map. Adding other keys does not move a map's nodes, so the pointer
// stays good, but a later store to the same key changes the text behind it.
const WString* cPropertyStore::find(const String& section, const String& key) {
    if (const auto s = m_properties.find(section); s != m_properties.end()) {
        if (const auto k = s->second.find(key); k != s->second.end()) return &k->second;
    }
    // Both names are tested before either is added, so a bad key leaves no empty section behind.
    // The stamp moves here too: a first question about a missing key changes the contents, a
    // second one finds the empty text and does not.
    if (isXmlName(section) && isXmlName(key)) {
        m_properties[section][key];
        m_stamp = nextStamp();
    }
    return nullptr;
}

void cPropertyStore::store(const String& section, const String& key, const WString& value) {
    // Both names are checked before the map is touched, so a throw leaves contents and stamp as
    // they were.
    for (const String* name : {&section, &key}) {
        if (!isXmlName(*name)) throw String("Invalid setting name \"") + *name + "\".";
    }
    m_properties[section][key] = value;
    m_stamp = nextStamp();
}

// One counter serves all stores, which keeps their stamps apart; it is atomic so that stores used
// on different threads cannot draw the same number. The first stamp is 1.
std::uint64_t cPropertyStore::nextStamp() {
    static std::atomic<std::uint64_t> last {0};
    return ++last;
}

// The answer tells whether the key was there, not whether its text could be read as a colour.
Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, DXColor& _out) {
    const WString* text = find(_section, _key);
    if (text) fromString(_out, *text);
    return text != nullptr;
}

Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, WString& _out) {
    const WString* text = find(_section, _key);
    if (text) _out = *text;
    return text != nullptr;
}

Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, String& _out) {
    const WString* text = find(_section, _key);
    if (text) _out = wstringToString(*text);
    return text != nullptr;
}

Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, Vector3& _out) {
    const WString* text = find(_section, _key);
    if (text) fromString(_out, *text);
    return text != nullptr;
}

namespace {

// Shared by the number overloads below. Nothing after a zero unit reaches fromString, and a null
// text leaves out untouched.
template <class T>
Bool readNumber(const WString* text, T& out) {
    if (text) fromString(out, beforeZero(*text));
    return text != nullptr;
}

} // namespace

Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, Float& _out) { return readNumber(find(_section, _key), _out); }
Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, Long& _out) { return readNumber(find(_section, _key), _out); }
Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, UInt& _out) { return readNumber(find(_section, _key), _out); }
Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, Int& _out) { return readNumber(find(_section, _key), _out); }
Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, Bool& _out) { return readNumber(find(_section, _key), _out); }

Bool cPropertyStore::getPropertyT(const String& _section, const String& _key, ULong& _out) {
    const WString* text = find(_section, _key);
    if (!text) return false;
    // Always decimal here: "0x1F" reads its leading 0 and stops.
    const WString digits = beforeZero(*text);
    // The size test comes first so that digits[1] exists; a lone "0" goes to fromString.
    if (digits.size() >= 2 && digits[0] == u'0' && digits[1] == u'x') _out = 0;
    else fromString(_out, digits);
    return true;
}

} // namespace Engine
