// XML documents: the expat reader of the text form, the reader and writer of the binary cache
// form, the fallback from a damaged shared copy, and the node queries.
#include "engine/core/XML.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <memory>

namespace Engine {

// ---- text conversions ---------------------------------------------------------------------------

namespace {

// Appends expat's UTF-8 (always well formed) as UTF-16 units.
void appendUtf8(WString& out, const char* text, std::size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        if (i + extra >= length) {
            out.push_back(u'\uFFFD');
            return;
        }
        char32_t cp = c & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
        for (std::size_t k = 1; k <= extra; ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

WString fromUtf8(const char* text) {
    WString out;
    appendUtf8(out, text, std::char_traits<char>::length(text));
    return out;
}

// Units up to 255 become the byte of the same value; the text ends at the first unit above.
String narrowUnits(const WString& text) {
    String out;
    out.reserve(text.size());
    for (char16_t u : text) {
        if (u > 0xFF) break;
        out.push_back(static_cast<char>(u));
    }
    return out;
}

// ---- the binary form ----------------------------------------------------------------------------

// Reads the records of the binary form from memory, every length checked against what is left.
class cRecordReader {
public:
    cRecordReader(const unsigned char* data, std::size_t size) : m_data(data), m_left(size) {}

    std::size_t left() const { return m_left; }
    Bool u32(UInt& value) {
        if (m_left < 4) return false;
        value = static_cast<UInt>(m_data[0]) | static_cast<UInt>(m_data[1]) << 8 | static_cast<UInt>(m_data[2]) << 16 |
                static_cast<UInt>(m_data[3]) << 24;
        skip(4);
        return true;
    }
    Bool narrow(String& text) {
        UInt n = 0;
        if (!u32(n) || n > m_left) return false;
        text.assign(reinterpret_cast<const char*>(m_data), n);
        skip(n);
        return true;
    }
    // A wide string ends at its first zero unit, as the string reader of files has it.
    Bool wide(WString& text) {
        UInt n = 0;
        if (!u32(n) || n > m_left / 2) return false;
        text.clear();
        text.reserve(n);
        for (UInt k = 0; k < n; ++k) {
            const char16_t unit = static_cast<char16_t>(m_data[2 * k] | m_data[2 * k + 1] << 8);
            if (unit == 0) break;
            text.push_back(unit);
        }
        skip(2ull * n);
        return true;
    }

private:
    void skip(std::size_t n) {
        m_data += n;
        m_left -= n;
    }
    const unsigned char* m_data;
    std::size_t m_left;
};

void putU32(std::string& out, UInt value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.append(bytes, 4);
}

void putWide(std::string& out, const WString& text) {
    putU32(out, static_cast<UInt>(text.size()));
    out += toUtf16LeBytes(text);
}

// The smallest records: a child is a tag length and a node of three counts or lengths.
constexpr std::size_t kMinAttribute = 8;
constexpr std::size_t kMinChild = 16;

} // namespace

// Builds a tree while expat parses; the tree is handed over only when the whole parse succeeded.
struct sXmlBuilder {
    XML_Parser parser = nullptr;
    cXML* document = nullptr;
    std::vector<cXML*> open;   // the elements being read, the innermost last
    String error;              // set when the builder itself stops the parse

    static void XMLCALL onStartElement(void* user, const XML_Char* name, const XML_Char** attributes) {
        auto& b = *static_cast<sXmlBuilder*>(user);
        cXML* node = b.document;
        if (!b.open.empty()) {
            if (b.open.size() >= cXML::kMaxDepth) {
                b.error = "Document nested too deeply.";
                XML_StopParser(b.parser, XML_FALSE);
                return;
            }
            node = new cXML();
            node->m_tag = narrowUnits(fromUtf8(name));
            b.open.back()->m_ordered.push_back(node);
        }
        b.open.push_back(node);
        for (const XML_Char** a = attributes; a[0]; a += 2) node->m_attributes.insert_or_assign(fromUtf8(a[0]), fromUtf8(a[1]));
    }

    static void XMLCALL onEndElement(void* user, const XML_Char*) {
        auto& b = *static_cast<sXmlBuilder*>(user);
        if (b.open.empty()) return;
        b.open.back()->fileChildren();
        b.open.pop_back();
    }

    static void XMLCALL onDataElement(void* user, const XML_Char* text, int length) {
        auto& b = *static_cast<sXmlBuilder*>(user);
        if (!b.open.empty() && length > 0) appendUtf8(b.open.back()->m_text, text, static_cast<std::size_t>(length));
    }

    // The node record at the reader's position into node.
    static Bool readNode(cRecordReader& r, cXML& node, UInt depth) {
        if (depth > cXML::kMaxDepth) return false;
        UInt attributes = 0;
        if (!r.u32(attributes) || attributes > r.left() / kMinAttribute) return false;
        for (UInt k = 0; k < attributes; ++k) {
            WString name, value;
            if (!r.wide(name) || !r.wide(value)) return false;
            node.m_attributes.insert_or_assign(std::move(name), std::move(value));
        }
        UInt children = 0;
        if (!r.u32(children) || children > r.left() / kMinChild) return false;
        node.m_ordered.reserve(children);
        for (UInt k = 0; k < children; ++k) {
            auto* child = new cXML();
            node.m_ordered.push_back(child);
            if (!r.narrow(child->m_tag) || !readNode(r, *child, depth + 1)) return false;
        }
        if (!r.wide(node.m_text)) return false;
        node.fileChildren();
        return true;
    }

    static void writeNode(std::string& out, const cXML& node) {
        putU32(out, static_cast<UInt>(node.m_attributes.size()));
        for (const auto& [name, value] : node.m_attributes) {
            putWide(out, name);
            putWide(out, value);
        }
        putU32(out, static_cast<UInt>(node.m_ordered.size()));
        for (const cXML* child : node.m_ordered) {
            putU32(out, static_cast<UInt>(child->m_tag.size()));
            out += child->m_tag;
            writeNode(out, *child);
        }
        putWide(out, node.m_text);
    }
};

// ---- construction -------------------------------------------------------------------------------

cXML::cXML(const String& _path) : m_path(_path) {
    guard("cXML::cXML(const String &_path)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) throw "No file manager.";
        Bool shared = files->isCommonExist(_path);
        for (;;) {
            String error;
            {
                std::unique_ptr<iFile> file(files->open(_path));
                if (readFromFile(file.get(), error)) return;
            }
            const String message = error + " filename: " + _path;
            if (shared) {
                // The player's copy does not parse: kept aside, never deleted, and the shipped
                // copy read when there is one.
                shared = false;
                files->setAside(_path);
                if (files->isExist(_path)) continue;
            }
            callStack() = message;
            throw cString(callStack());
        }
    });
}

cXML::cXML(iFile* _file, const String& _path) : m_path(_path) {
    guard("cXML::cXML(iFile *_file, const String &_path)", [&] {
        String error;
        if (!readFromFile(_file, error)) {
            callStack() = error;
            throw cString(callStack());
        }
    });
}

cXML::~cXML() {
    // Subtrees are taken apart level by level, so a deep document cannot exhaust the stack.
    std::vector<cXML*> work = std::move(m_ordered);
    while (!work.empty()) {
        cXML* node = work.back();
        work.pop_back();
        work.insert(work.end(), node->m_ordered.begin(), node->m_ordered.end());
        node->m_ordered.clear();
        delete node;
    }
}

void cXML::fileChildren() {
    const auto byTag = [](const cXML* a, const cXML* b) { return a->m_tag < b->m_tag; };
    if (!std::is_sorted(m_ordered.begin(), m_ordered.end(), byTag)) std::stable_sort(m_ordered.begin(), m_ordered.end(), byTag);
    m_children.clear();
}

TAG_LIST::iterator cXML::getFirst() {
    if (m_children.size() != m_ordered.size()) m_children.assign(m_ordered.begin(), m_ordered.end());
    return m_children.begin();
}

void cXML::takeContent(cXML& other) {
    m_attributes.swap(other.m_attributes);
    m_ordered.swap(other.m_ordered);
    m_children.swap(other.m_children);
    m_text.swap(other.m_text);
}

// ---- reading and writing ------------------------------------------------------------------------

Bool cXML::readFromFile(iFile* _file, String& _error) {
    return guard("Bool cXML::readFromFile(iFile *_file, String &_error)", [&] {
        const std::vector<char> bytes = readWholeFile(_file, m_path);
        return readBytes(bytes.data(), bytes.size(), _error);
    });
}

Bool cXML::readBytes(const char* data, std::size_t size, String& error) {
    cXML fresh;
    if (size > 0 && data[0] == '>') {
        cRecordReader reader(reinterpret_cast<const unsigned char*>(data) + 1, size - 1);
        if (!sXmlBuilder::readNode(reader, fresh, 1)) {
            error = "Damaged binary document.";
            return false;
        }
        takeContent(fresh);
        return true;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        error = "Document too large.";
        return false;
    }
    sXmlBuilder builder;
    builder.document = &fresh;
    builder.parser = XML_ParserCreate(nullptr);
    if (!builder.parser) {
        error = "Out of memory.";
        return false;
    }
    XML_SetUserData(builder.parser, &builder);
    XML_SetElementHandler(builder.parser, &sXmlBuilder::onStartElement, &sXmlBuilder::onEndElement);
    XML_SetCharacterDataHandler(builder.parser, &sXmlBuilder::onDataElement);
    const Bool parsed = XML_Parse(builder.parser, data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    if (!parsed) {
        const String what = builder.error.empty() ? String(XML_ErrorString(XML_GetErrorCode(builder.parser))) : builder.error;
        error = what + " line " + std::to_string(XML_GetCurrentLineNumber(builder.parser)) + " char " +
                std::to_string(XML_GetCurrentColumnNumber(builder.parser));
    }
    XML_ParserFree(builder.parser);
    if (parsed) takeContent(fresh);
    return parsed;
}

Bool cXML::readBinary(iFile* _file, Bool _top) {
    return guard("Bool cXML::readBinary(iFile *_file, Bool _top)", [&] {
        const UInt start = _file->seek(0, SF_CURRENT);
        std::vector<unsigned char> bytes(bytesLeft(_file));
        bytes.resize(_file->read(bytes.data(), static_cast<UInt>(bytes.size())));
        const std::size_t skip = _top ? 1 : 0;
        if (bytes.size() < skip) return false;
        cRecordReader reader(bytes.data() + skip, bytes.size() - skip);
        cXML fresh;
        if (!sXmlBuilder::readNode(reader, fresh, 1)) return false;
        takeContent(fresh);
        // The file is left right after the record, where whatever follows it begins.
        _file->seek(static_cast<Long>(start + (bytes.size() - reader.left())), SF_BEGIN);
        return true;
    });
}

Bool cXML::writeBinary(iFile* _file, Bool _top) {
    return guard("Bool cXML::writeBinary(iFile *_file, Bool _top)", [&] {
        std::string bytes = _top ? ">" : "";
        sXmlBuilder::writeNode(bytes, *this);
        return _file->write(bytes.data(), static_cast<UInt>(bytes.size())) == bytes.size();
    });
}

Bool cXML::writeBinary(const String& _path) {
    return guard("Bool cXML::writeBinary(const String &_path)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) return false;
        std::string bytes = ">";
        sXmlBuilder::writeNode(bytes, *this);
        try {
            files->replaceFile(_path, bytes);
        } catch (const std::string&) {
            return false;
        }
        return true;
    });
}

// ---- queries ------------------------------------------------------------------------------------

std::pair<std::vector<cXML*>::const_iterator, std::vector<cXML*>::const_iterator> cXML::childrenOf(const String& tag) const {
    const auto first = std::lower_bound(m_ordered.begin(), m_ordered.end(), tag,
                                        [](const cXML* node, const String& t) { return node->m_tag < t; });
    const auto last = std::upper_bound(first, m_ordered.end(), tag, [](const String& t, const cXML* node) { return t < node->m_tag; });
    return {first, last};
}

cXML* cXML::firstChild(const String& tag) const {
    const auto [first, last] = childrenOf(tag);
    return first == last ? nullptr : *first;
}

UInt cXML::get(const String& tag, const ATTRIBUTE_MAP& filter, TAG_LIST& out) {
    UInt added = 0;
    const auto [first, last] = childrenOf(tag);
    for (auto it = first; it != last; ++it) {
        const ATTRIBUTE_MAP& attributes = (*it)->m_attributes;
        const Bool passes = std::all_of(filter.begin(), filter.end(), [&](const auto& pair) {
            const auto found = attributes.find(pair.first);
            return found != attributes.end() && found->second == pair.second;
        });
        if (!passes) continue;
        out.push_back(*it);
        ++added;
    }
    return added;
}

UInt cXML::get(const String& tag, TAG_LIST& out) {
    const auto [first, last] = childrenOf(tag);
    out.insert(out.end(), first, last);
    return static_cast<UInt>(last - first);
}

Bool cXML::getChild(const String& tag, iXML*& out) {
    cXML* child = firstChild(tag);
    if (child) out = child;
    return child != nullptr;
}

Bool cXML::get(UInt index, iXML*& out, String* tag) {
    if (index >= m_ordered.size()) return false;
    out = m_ordered[index];
    if (tag) *tag = m_ordered[index]->m_tag;
    return true;
}

namespace {

template <class T, class F>
Bool nodeValue(cXML* child, T& out, F read) {
    if (!child) return false;
    out = read(*child);
    return true;
}

} // namespace

Bool cXML::getNode(const String& tag, Bool& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getBool(); }); }
Bool cXML::getNode(const String& tag, DXColor& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getDXColor(); }); }
Bool cXML::getNode(const String& tag, Vector2& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getVector2(); }); }
Bool cXML::getNode(const String& tag, LongLong& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getLongLong(); }); }
Bool cXML::getNode(const String& tag, Double& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getDouble(); }); }
Bool cXML::getNode(const String& tag, Float& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getFloat(); }); }
Bool cXML::getNode(const String& tag, ULong& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getULong(); }); }
Bool cXML::getNode(const String& tag, Long& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getLong(); }); }
Bool cXML::getNode(const String& tag, Int& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getInt(); }); }
Bool cXML::getNode(const String& tag, WString& out) { return nodeValue(firstChild(tag), out, [](cXML& c) { return c.getWText(); }); }
Bool cXML::getNode(const String& tag, String& out) {
    return nodeValue(firstChild(tag), out, [](cXML& c) { return wstringToString(c.getWText()); });
}

String cXML::getText() { return narrowUnits(m_text); }

namespace {

template <class T>
T textAs(const WString& text, T zero) {
    fromString(zero, text);
    return zero;
}

} // namespace

Float cXML::getFloat() { return textAs<Float>(m_text, 0); }
Double cXML::getDouble() { return textAs<Double>(m_text, 0); }
Int cXML::getInt() { return textAs<Int>(m_text, 0); }
UInt cXML::getUInt() { return textAs<UInt>(m_text, 0); }
Long cXML::getLong() { return textAs<Long>(m_text, 0); }
ULong cXML::getULong() { return textAs<ULong>(m_text, 0); }
LongLong cXML::getLongLong() { return textAs<LongLong>(m_text, 0); }
Vector2 cXML::getVector2() { return textAs<Vector2>(m_text, Vector2()); }
Bool cXML::getBool() { return textAs<Bool>(m_text, false); }

DXColor cXML::getDXColor() {
    // One hexadecimal number, always 0xAARRGGBB, after optional white space and "0x".
    std::size_t i = 0;
    while (i < m_text.size() && (m_text[i] == u' ' || m_text[i] == u'\t' || m_text[i] == u'\r' || m_text[i] == u'\n')) ++i;
    if (i + 1 < m_text.size() && m_text[i] == u'0' && (m_text[i + 1] == u'x' || m_text[i + 1] == u'X')) i += 2;
    std::string digits;
    for (; i < m_text.size() && m_text[i] < 0x80 && std::isxdigit(static_cast<unsigned char>(m_text[i])); ++i) {
        digits.push_back(static_cast<char>(m_text[i]));
    }
    unsigned long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    DXColor color;
    if (digits.empty() || result.ec != std::errc() || value > 0xFFFFFFFFull) return color;
    colorFromARGB(color, static_cast<UInt>(value));
    return color;
}

const ATTRIBUTE_MAP::const_iterator* cXML::operator[](UInt index) {
    static ATTRIBUTE_MAP::const_iterator position;
    if (index >= m_attributes.size()) return nullptr;
    position = std::next(m_attributes.cbegin(), index);
    return &position;
}

WString cXML::operator[](const char16_t* name) { return (*this)[WString(name ? name : u"")]; }

WString cXML::operator[](const WString& name) {
    const auto it = m_attributes.find(name);
    return it == m_attributes.end() ? WString() : it->second;
}

UInt cXML::getNodeCount(const String& tag) {
    const auto [first, last] = childrenOf(tag);
    return static_cast<UInt>(last - first);
}

} // namespace Engine
