// XML documents. Sections: the text form (encodings to UTF-8, the check of the characters,
// pugixml's parse and the tables built from its tree, error texts with line and column); the binary
// form (records indexed where they lie, and the writer); the document (construction, the fallback
// from a damaged shared copy, reading and writing through files).
#include "engine/core/XML.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

namespace Engine {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// How a parse error's place is found in the unchanged text.
enum class eErrorPlace {
    Offset,       // where the offset says (kNone: at the end)
    ClosingTag,   // the name of the closing tag there; when there is none, the end of the text
    OpenToken,    // there, or at the start of the markup the text ends in
    OpenCdata,    // there, or at the end of the text when the text ends in it
};

// What a reader found wrong, and where in the (UTF-8) text.
struct sTextError {
    const char* what = nullptr;
    std::size_t offset = 0;
    eErrorPlace place = eErrorPlace::Offset;
};

// ---- the text form: encodings --------------------------------------------------------------------

enum class eTextEncoding { Utf8, Utf16Le, Utf16Be, Latin1 };

Bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The encoding an 8-bit document declares (UTF-8 when it names none); the error text, with the
// offset of the name, when it names a 16-bit one or one that is not known.
const char* declaredEncoding(std::string_view text, eTextEncoding& encoding, std::size_t& offset) {
    encoding = eTextEncoding::Utf8;
    if (text.substr(0, 5) != "<?xml") return nullptr;
    const std::size_t end = text.find("?>");
    const std::string_view declaration = text.substr(0, end == std::string_view::npos ? text.size() : end);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return nullptr;
    std::size_t i = key + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' || declaration[i] == '\n')) ++i;
    if (i >= declaration.size() || declaration[i] != '=') return nullptr;
    ++i;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' || declaration[i] == '\n')) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return nullptr;
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos) return nullptr;
    const std::string_view name = declaration.substr(i + 1, close - i - 1);
    offset = i + 1;
    if (equalsNoCase(name, "UTF-8") || equalsNoCase(name, "US-ASCII")) return nullptr;
    if (equalsNoCase(name, "ISO-8859-1") || equalsNoCase(name, "latin1")) {
        encoding = eTextEncoding::Latin1;
        return nullptr;
    }
    if (equalsNoCase(name, "UTF-16") || equalsNoCase(name, "UTF-16LE") || equalsNoCase(name, "UTF-16BE")) {
        return "encoding specified in XML declaration is incorrect";
    }
    return "unknown encoding";
}

void putUtf8(char*& out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | cp >> 6);
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | cp >> 12);
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | cp >> 18);
        *out++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 into UTF-8 at out (room for 3 bytes a unit); false with the offset reached at an unpaired
// surrogate or a cut-off unit.
Bool utf16ToUtf8(const unsigned char* in, std::size_t bytes, Bool bigEndian, char* out, std::size_t& written) {
    char* const start = out;
    const auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(bigEndian ? in[2 * k] << 8 | in[2 * k + 1] : in[2 * k] | in[2 * k + 1] << 8);
    };
    const std::size_t units = bytes / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char32_t cp = unit(k);
        if (cp >= 0xD800 && cp < 0xDC00 && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            written = static_cast<std::size_t>(out - start);
            return false;
        }
        putUtf8(out, cp);
    }
    written = static_cast<std::size_t>(out - start);
    return bytes % 2 == 0;
}

// The offset of the first byte that is not well-formed UTF-8 or not a character XML allows (the
// controls but tab, line feed and carriage return; U+FFFE and U+FFFF), or kNone.
std::size_t firstInvalid(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            // Eight plain characters at once: no high bit set, and no byte below 0x20.
            const std::uint64_t top = w & 0xE0E0E0E0E0E0E0E0ull;
            const std::uint64_t controls = (top - 0x0101010101010101ull) & ~top & 0x8080808080808080ull;
            if (((w & 0x8080808080808080ull) | controls) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xBF;   // the range of the first continuation byte
        if (c >= 0xC2 && c < 0xE0) {
            extra = 1;
        } else if (c >= 0xE0 && c < 0xF0) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;   // no surrogates
        } else if (c >= 0xF0 && c < 0xF5) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + extra >= n) return i;
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
        }
        if (c == 0xEF && s[i + 1] == 0xBF && (s[i + 2] == 0xBE || s[i + 2] == 0xBF)) return i;
        i += extra + 1;
    }
    return kNone;
}

// The document as UTF-8, converted into the store when it is in another encoding.
struct sUtf8Text {
    char* data = nullptr;
    std::size_t size = 0;
};

Bool toUtf8(sXmlStore& store, char* block, std::size_t size, sUtf8Text& text, sTextError& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(block);
    eTextEncoding encoding = eTextEncoding::Utf8;
    std::size_t skip = 0;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = eTextEncoding::Utf16Le;
        skip = 2;
    } else if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = eTextEncoding::Utf16Be;
        skip = 2;
    } else if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        skip = 3;
    } else if (size >= 2 && b[0] == '<' && b[1] == 0) {
        encoding = eTextEncoding::Utf16Le;
    } else if (size >= 2 && b[0] == 0 && b[1] == '<') {
        encoding = eTextEncoding::Utf16Be;
    } else {
        std::size_t at = 0;
        if (const char* wrong = declaredEncoding(std::string_view(block, size), encoding, at)) {
            error = {wrong, at};
            text = {block, size};
            return false;
        }
    }
    if (encoding == eTextEncoding::Utf8) {
        text = {block + skip, size - skip};
    } else if (encoding == eTextEncoding::Latin1) {
        char* out = store.make<char>(2 * size + 1);
        text.data = out;
        for (std::size_t k = 0; k < size; ++k) putUtf8(out, b[k]);
        text.size = static_cast<std::size_t>(out - text.data);
    } else {
        const std::size_t bytes = size - skip;
        text.data = store.make<char>(bytes / 2 * 3 + 1);
        if (!utf16ToUtf8(b + skip, bytes, encoding == eTextEncoding::Utf16Be, text.data, text.size)) {
            error = {text.size == bytes / 2 * 3 ? "partial character" : "not well-formed (invalid token)", text.size};
            return false;
        }
    }
    const std::size_t bad = firstInvalid(reinterpret_cast<const unsigned char*>(text.data), text.size);
    if (bad != kNone) {
        error = {"not well-formed (invalid token)", bad};
        return false;
    }
    return true;
}

// " line L char C" of that offset: lines count from 1 (a carriage return, a line feed or the two
// together end one), characters from 0.
String positionText(const char* text, std::size_t size, std::size_t offset) {
    offset = std::min(offset, size);
    std::size_t line = 1, column = 0;
    for (std::size_t k = 0; k < offset; ++k) {
        const char c = text[k];
        if (c == '\n' || (c == '\r' && (k + 1 >= size || text[k + 1] != '\n'))) {
            ++line;
            column = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            ++column;
        }
    }
    return " line " + std::to_string(line) + " char " + std::to_string(column);
}

} // namespace

// ---- the text form: the tree --------------------------------------------------------------------

// Builds the tables of a document in its store, from pugixml's tree of the text form or from the
// records of the binary form, and writes the binary form.
struct sXmlReader {
    static constexpr unsigned kParseOptions =
        pugi::parse_fragment | pugi::parse_ws_pcdata | pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;

    static sXmlString utf8String(const char* s) { return {s, static_cast<UInt>(std::strlen(s))}; }

    // The tag narrowed as the queries see it: each character up to U+00FF becomes its byte, and the
    // tag ends at the first character above.
    static sXmlString tagOf(sXmlStore& store, const char* name) {
        const std::size_t length = std::strlen(name);
        const auto* s = reinterpret_cast<const unsigned char*>(name);
        if (std::all_of(s, s + length, [](unsigned char c) { return c < 0x80; })) return {name, static_cast<UInt>(length)};
        WString units;
        appendUtf8AsUnits(units, name, length);
        char* out = store.make<char>(units.size() + 1);
        UInt n = 0;
        for (char16_t u : units) {
            if (u > 0xFF) break;
            out[n++] = static_cast<char>(u);
        }
        return {out, n};
    }

    // The first attribute whose name an earlier one of the element has already, or null. The names
    // lie in the text in document order, so the later of two is the one further on.
    static const char* duplicateName(pugi::xml_node element, UInt count) {
        if (count < 2) return nullptr;
        constexpr UInt kFew = 16;
        const char* few[kFew];
        std::vector<const char*> many;
        const char** names = few;
        if (count > kFew) {
            many.resize(count);
            names = many.data();
        }
        UInt n = 0;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) names[n++] = a.name();
        if (count <= kFew) {
            for (UInt i = 1; i < count; ++i) {
                for (UInt j = 0; j < i; ++j) {
                    if (std::strcmp(names[i], names[j]) == 0) return names[i];
                }
            }
            return nullptr;
        }
        std::sort(names, names + count, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
        for (UInt i = 1; i < count; ++i) {
            if (std::strcmp(names[i], names[i - 1]) == 0) return std::max(names[i], names[i - 1]);
        }
        return nullptr;
    }

    // The tables of one element: its attributes, its texts, and its children, made but not filled.
    static Bool fill(sXmlStore& store, pugi::xml_node element, cXmlNode& node, const char* base, sTextError& error,
                     std::vector<std::pair<pugi::xml_node, cXmlNode*>>& work) {
        UInt attributes = 0;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) ++attributes;
        if (attributes) {
            if (const char* duplicate = duplicateName(element, attributes)) {
                error = {"duplicate attribute", static_cast<std::size_t>(duplicate - base)};
                return false;
            }
            sXmlAttribute* table = store.make<sXmlAttribute>(attributes);
            UInt k = 0;
            for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++k) {
                table[k] = {utf8String(a.name()), utf8String(a.value())};
            }
            node.m_attributes = table;
            node.m_attributeCount = attributes;
        }
        UInt children = 0, texts = 0;
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            const pugi::xml_node_type type = c.type();
            if (type == pugi::node_element) ++children;
            else if ((type == pugi::node_pcdata || type == pugi::node_cdata) && *c.value()) ++texts;
        }
        if (texts) {
            sXmlString* pieces = store.make<sXmlString>(texts);
            UInt k = 0;
            for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
                const pugi::xml_node_type type = c.type();
                if ((type == pugi::node_pcdata || type == pugi::node_cdata) && *c.value()) pieces[k++] = utf8String(c.value());
            }
            node.m_text = pieces;
            node.m_textPieces = texts;
        }
        if (children) {
            cXmlNode* nodes = store.make<cXmlNode>(children);
            cXmlNode** table = store.make<cXmlNode*>(children);
            UInt k = 0;
            for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                cXmlNode* child = new (nodes + k) cXmlNode(&store, true);
                child->m_tag = tagOf(store, c.name());
                table[k++] = child;
                work.emplace_back(c, child);
            }
            node.m_children = table;
            node.m_childCount = children;
        }
        return true;
    }

    // Parses the UTF-8 text (in place: the tables point into it) into root.
    static Bool readText(sXmlStore& store, char* text, std::size_t size, cXmlNode& root, sTextError& error) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer_inplace(text, size, kParseOptions, pugi::encoding_utf8);
        if (!result) {
            error = parseError(result);
            return false;
        }
        // One element at the top, with nothing but white space around it.
        pugi::xml_node top;
        for (pugi::xml_node c = document.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) {
                if (top) {
                    error = {"junk after document element", static_cast<std::size_t>(c.name() - text) - 1};
                    return false;
                }
                top = c;
            } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                const char* v = c.value();
                if (v[std::strspn(v, " \t\r\n")] != 0) {
                    error = {top ? "junk after document element" : "not well-formed (invalid token)", static_cast<std::size_t>(v - text)};
                    return false;
                }
            }
        }
        if (!top) {
            error = {"no element found", kNone};
            return false;
        }
        // Level by level, so the depth is checked without recursion.
        std::vector<std::pair<pugi::xml_node, cXmlNode*>> work, next;
        if (!fill(store, top, root, text, error, work)) return false;
        for (UInt depth = 2; !work.empty(); ++depth) {
            if (depth > cXML::kMaxDepth) {
                error = {"Document nested too deeply.", static_cast<std::size_t>(work.front().first.name() - text) - 1};
                return false;
            }
            next.clear();
            for (auto& [element, node] : work) {
                if (!fill(store, element, *node, text, error, next)) return false;
            }
            work.swap(next);
        }
        return true;
    }

    // pugixml's verdict; the words and the place are settled on the unchanged text (errorText).
    static sTextError parseError(const pugi::xml_parse_result& result) {
        const std::size_t at = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
        switch (result.status) {
        case pugi::status_out_of_memory: return {"out of memory", at};
        case pugi::status_no_document_element: return {"no element found", kNone};
        case pugi::status_end_element_mismatch: return {"mismatched tag", at, eErrorPlace::ClosingTag};
        case pugi::status_bad_cdata: return {"not well-formed (invalid token)", at, eErrorPlace::OpenCdata};
        default: return {"not well-formed (invalid token)", at, eErrorPlace::OpenToken};
        }
    }

    // ---- the binary form ----

    // Reads records from memory, every count and length checked against what is left.
    struct sRecords {
        const char* p;
        std::size_t left;

        Bool u32(UInt& value) {
            if (left < 4) return false;
            const auto* b = reinterpret_cast<const unsigned char*>(p);
            value = static_cast<UInt>(b[0]) | static_cast<UInt>(b[1]) << 8 | static_cast<UInt>(b[2]) << 16 | static_cast<UInt>(b[3]) << 24;
            skip(4);
            return true;
        }
        Bool string(sXmlString& s, Bool wide) {
            UInt n = 0;
            if (!u32(n) || n > (wide ? left / 2 : left)) return false;
            s = {p, wide ? 2 * n : n};
            skip(s.bytes);
            return true;
        }
        void skip(std::size_t n) {
            p += n;
            left -= n;
        }
    };

    // The smallest records: an attribute is two lengths, a child a tag length and a node of three
    // counts or lengths.
    static constexpr std::size_t kMinAttribute = 8;
    static constexpr std::size_t kMinChild = 16;

    // Wide strings compared as the queries see them: up to the first zero unit.
    static int compareWide(const sXmlString& a, const sXmlString& b) {
        const auto unit = [](const sXmlString& s, std::size_t k) -> char16_t {
            if (2 * k + 2 > s.bytes) return 0;
            const auto* d = reinterpret_cast<const unsigned char*>(s.data);
            return static_cast<char16_t>(d[2 * k] | d[2 * k + 1] << 8);
        };
        for (std::size_t k = 0;; ++k) {
            const char16_t x = unit(a, k), y = unit(b, k);
            if (x != y) return x < y ? -1 : 1;
            if (x == 0) return 0;
        }
    }

    // A later attribute of an equal name replaces an earlier one; answers how many stay.
    static UInt dropReplaced(sXmlAttribute* table, UInt count) {
        if (count < 2) return count;
        constexpr UInt kFew = 16;
        Bool few[kFew] = {};
        std::unique_ptr<Bool[]> many;
        Bool* replaced = few;
        if (count <= kFew) {
            for (UInt i = 0; i < count; ++i) {
                for (UInt j = i + 1; j < count && !replaced[i]; ++j) replaced[i] = compareWide(table[i].name, table[j].name) == 0;
            }
        } else {
            many.reset(new Bool[count]());
            replaced = many.get();
            std::vector<UInt> order(count);
            for (UInt k = 0; k < count; ++k) order[k] = k;
            std::stable_sort(order.begin(), order.end(), [&](UInt a, UInt b) { return compareWide(table[a].name, table[b].name) < 0; });
            for (UInt k = 0; k + 1 < count; ++k) {
                if (compareWide(table[order[k]].name, table[order[k + 1]].name) == 0) replaced[order[k]] = true;
            }
        }
        UInt kept = 0;
        for (UInt k = 0; k < count; ++k) {
            if (!replaced[k]) table[kept++] = table[k];
        }
        return kept;
    }

    // The node record at the reader's position into node.
    static Bool readNode(sXmlStore& store, sRecords& r, cXmlNode& node, UInt depth) {
        if (depth > cXML::kMaxDepth) return false;
        UInt attributes = 0;
        if (!r.u32(attributes) || attributes > r.left / kMinAttribute) return false;
        if (attributes) {
            sXmlAttribute* table = store.make<sXmlAttribute>(attributes);
            for (UInt k = 0; k < attributes; ++k) {
                if (!r.string(table[k].name, true) || !r.string(table[k].value, true)) return false;
            }
            node.m_attributes = table;
            node.m_attributeCount = dropReplaced(table, attributes);
        }
        UInt children = 0;
        if (!r.u32(children) || children > r.left / kMinChild) return false;
        if (children) {
            cXmlNode* nodes = store.make<cXmlNode>(children);
            cXmlNode** table = store.make<cXmlNode*>(children);
            for (UInt k = 0; k < children; ++k) {
                cXmlNode* child = new (nodes + k) cXmlNode(&store, true);
                table[k] = child;
                node.m_children = table;
                node.m_childCount = k + 1;
                if (!r.string(child->m_tag, false) || !readNode(store, r, *child, depth + 1)) return false;
            }
        }
        sXmlString* text = store.make<sXmlString>(1);
        if (!r.string(*text, true)) return false;
        node.m_text = text;
        node.m_textPieces = 1;
        return true;
    }

    static void putU32(std::string& out, UInt value) {
        const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                               static_cast<char>(value >> 24)};
        out.append(bytes, 4);
    }

    static void putWide(std::string& out, const WString& text) {
        putU32(out, static_cast<UInt>(text.size()));
        out += toUtf16LeBytes(text);
    }

    // Attributes in name order, children in tag order.
    static void writeNode(std::string& out, cXmlNode& node) {
        std::vector<std::pair<WString, WString>> attributes;
        attributes.reserve(node.m_attributeCount);
        for (UInt k = 0; k < node.m_attributeCount; ++k) {
            attributes.emplace_back(node.toWString(node.m_attributes[k].name), node.toWString(node.m_attributes[k].value));
        }
        std::sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        putU32(out, static_cast<UInt>(attributes.size()));
        for (const auto& [name, value] : attributes) {
            putWide(out, name);
            putWide(out, value);
        }
        putU32(out, node.m_childCount);
        cXmlNode* const* children = node.ordered();
        for (UInt k = 0; k < node.m_childCount; ++k) {
            putU32(out, children[k]->m_tag.bytes);
            out.append(children[k]->m_tag.data, children[k]->m_tag.bytes);
            writeNode(out, *children[k]);
        }
        putWide(out, node.getWText());
    }
};

// ---- the document -------------------------------------------------------------------------------

namespace {

// Room for the bytes and for the tables over them, so most documents take one or two blocks.
std::size_t arenaFor(std::size_t bytes) { return 2 * bytes + 4096; }

// The whole file from its start, into the store in one block of its size.
char* readBlock(sXmlStore& store, iFile* file, const String& name, std::size_t& size) {
    size = file->getSize();
    file->seek(0, SF_BEGIN);
    char* block = store.make<char>(size + 1);
    if (file->read(block, static_cast<UInt>(size)) != size) throw String("Can't read file \"") + name + "\".";
    return block;
}

// The error text of a text document that did not read. Parsing in place changed the text, so the
// position is counted on the file's bytes read and converted once more.
String errorText(const sTextError& error, iFile* file, const String& name) {
    sXmlStore scratch(0);
    sUtf8Text text;
    try {
        std::size_t size = 0;
        char* block = readBlock(scratch, file, name, size);
        sTextError ignored;
        toUtf8(scratch, block, size, text, ignored);
    } catch (const String&) {
        text = {};
    }
    const char* what = error.what;
    std::size_t at = std::min(error.offset, text.size);
    // pugixml stops on the last character when the text ends too soon.
    const Bool atEnd = at + 1 >= text.size;
    const auto nameChar = [](char c) { return c != '<' && c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    switch (error.place) {
    case eErrorPlace::Offset: break;
    case eErrorPlace::ClosingTag: {
        std::size_t start = at;
        while (start > 0 && nameChar(text.data[start - 1])) --start;
        if (start >= 2 && text.data[start - 1] == '/' && text.data[start - 2] == '<') {
            at = start;
        } else {
            what = "no element found";
            at = text.size;
        }
        break;
    }
    case eErrorPlace::OpenToken:
        if (atEnd) {
            what = "unclosed token";
            while (at > 0 && text.data[at] != '<') --at;
        }
        break;
    case eErrorPlace::OpenCdata:
        if (atEnd) {
            what = "unclosed CDATA section";
            at = text.size;
        }
        break;
    }
    return String(what) + positionText(text.data, text.size, at);
}

} // namespace

cXML::cXML(const String& _path) : cXmlNode(nullptr, false), iResource(_path) {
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
            if (!shared) {
                callStack() = error + " filename: " + _path;
                throw cString(callStack());
            }
            // The player's copy does not parse: kept aside, never deleted, and the shipped copy read.
            shared = false;
            files->moveFile(_path, _path + ".damaged");
        }
    });
}

cXML::cXML(iFile* _file, const String& _path) : cXmlNode(nullptr, false), iResource(_path) {
    guard("cXML::cXML(iFile *_file, const String &_path)", [&] {
        String error;
        if (!readFromFile(_file, error)) {
            callStack() = error;
            throw cString(callStack());
        }
    });
}

cXML::~cXML() = default;

void cXML::adoptStore(std::unique_ptr<sXmlStore> store, cXmlNode& root) {
    adopt(root);
    m_own = std::move(store);
}

Bool cXML::readFromFile(iFile* _file, String& _error) {
    return guard("Bool cXML::readFromFile(iFile *_file, String &_error)", [&] {
        auto store = std::make_unique<sXmlStore>(arenaFor(_file->getSize()));
        std::size_t size = 0;
        char* block = readBlock(*store, _file, m_name, size);
        cXmlNode root(store.get(), false);
        if (size > 0 && block[0] == '>') {
            store->wide = true;
            sXmlReader::sRecords records {block + 1, size - 1};
            if (!sXmlReader::readNode(*store, records, root, 1)) {
                _error = "Damaged binary document.";
                return false;
            }
            adoptStore(std::move(store), root);
            return true;
        }
        sUtf8Text text;
        sTextError error;
        if (!toUtf8(*store, block, size, text, error) || !sXmlReader::readText(*store, text.data, text.size, root, error)) {
            _error = errorText(error, _file, m_name);
            return false;
        }
        adoptStore(std::move(store), root);
        return true;
    });
}

Bool cXML::readBinary(iFile* _file, Bool _top) {
    return guard("Bool cXML::readBinary(iFile *_file, Bool _top)", [&] {
        const UInt start = _file->seek(0, SF_CURRENT);
        const std::size_t skip = _top ? 1 : 0;
        // The rest of the file in one block; read again into a block of the record's own size when
        // much more follows the record, so the document does not keep it.
        std::size_t want = bytesLeft(_file);
        for (int pass = 0; pass < 2; ++pass) {
            auto store = std::make_unique<sXmlStore>(arenaFor(want));
            store->wide = true;
            char* block = store->make<char>(want + 1);
            const std::size_t size = _file->read(block, static_cast<UInt>(want));
            if (size < skip) return false;
            sXmlReader::sRecords records {block + skip, size - skip};
            cXmlNode root(store.get(), false);
            if (!sXmlReader::readNode(*store, records, root, 1)) return false;
            const std::size_t used = size - records.left;
            if (pass == 0 && used + 65536 < size) {
                _file->seek(static_cast<Long>(start), SF_BEGIN);
                want = used;
                continue;
            }
            adoptStore(std::move(store), root);
            // The file is left right after the record, where whatever follows it begins.
            _file->seek(static_cast<Long>(start + used), SF_BEGIN);
            return true;
        }
        return false;
    });
}

Bool cXML::writeBinary(iFile* _file, Bool _top) {
    return guard("Bool cXML::writeBinary(iFile *_file, Bool _top)", [&] {
        std::string bytes = _top ? ">" : "";
        sXmlReader::writeNode(bytes, *this);
        return _file->write(bytes.data(), static_cast<UInt>(bytes.size())) == bytes.size();
    });
}

Bool cXML::writeBinary(const String& _path) {
    return guard("Bool cXML::writeBinary(const String &_path)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) return false;
        std::string bytes = ">";
        sXmlReader::writeNode(bytes, *this);
        try {
            files->replaceFile(_path, bytes);
        } catch (const std::string&) {
            return false;
        }
        return true;
    });
}

} // namespace Engine
