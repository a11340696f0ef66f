// XML documents. Sections: the text form: encodings (to UTF-8, the check of the characters, error
// texts with line and column); the text form: the tree (pugixml's parse in place, the checks of its
// tree, and the index of the binary form's records); the document (construction, the fallback from a
// damaged shared copy, reading and writing through files).
#include "engine/core/XML.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"
#include "engine/core/XmlStore.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

constexpr const char* kRefusedReference = "reference to invalid character number";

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

// ---- the text form: encodings -------------------------------------------------------------------

enum class eTextEncoding { Utf8, Utf16Le, Utf16Be, Latin1 };

Bool equalsNoCase(std::string_view _a, std::string_view _b) {
    return _a.size() == _b.size() && std::equal(_a.begin(), _a.end(), _b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The encoding an 8-bit document declares (UTF-8 when it names none); the error text, with the
// offset of the name, when it names a 16-bit one or one that is not known.
const char* declaredEncoding(std::string_view _text, eTextEncoding& _encoding, std::size_t& _offset) {
    _encoding = eTextEncoding::Utf8;
    if (_text.substr(0, 5) != "<?xml") return nullptr;
    const std::size_t end = _text.find("?>");
    const std::string_view declaration = _text.substr(0, end == std::string_view::npos ? _text.size() : end);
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
    _offset = i + 1;
    if (equalsNoCase(name, "UTF-8") || equalsNoCase(name, "US-ASCII")) return nullptr;
    if (equalsNoCase(name, "ISO-8859-1") || equalsNoCase(name, "latin1")) {
        _encoding = eTextEncoding::Latin1;
        return nullptr;
    }
    if (equalsNoCase(name, "UTF-16") || equalsNoCase(name, "UTF-16LE") || equalsNoCase(name, "UTF-16BE")) {
        return "encoding specified in XML declaration is incorrect";
    }
    return "unknown encoding";
}

void putUtf8(char*& _out, char32_t _code_point) {
    if (_code_point < 0x80) {
        *_out++ = static_cast<char>(_code_point);
    } else if (_code_point < 0x800) {
        *_out++ = static_cast<char>(0xC0 | _code_point >> 6);
        *_out++ = static_cast<char>(0x80 | (_code_point & 0x3F));
    } else if (_code_point < 0x10000) {
        *_out++ = static_cast<char>(0xE0 | _code_point >> 12);
        *_out++ = static_cast<char>(0x80 | (_code_point >> 6 & 0x3F));
        *_out++ = static_cast<char>(0x80 | (_code_point & 0x3F));
    } else {
        *_out++ = static_cast<char>(0xF0 | _code_point >> 18);
        *_out++ = static_cast<char>(0x80 | (_code_point >> 12 & 0x3F));
        *_out++ = static_cast<char>(0x80 | (_code_point >> 6 & 0x3F));
        *_out++ = static_cast<char>(0x80 | (_code_point & 0x3F));
    }
}

// UTF-16 into UTF-8 at out (room for 3 bytes a unit); false with the offset reached at an unpaired
// surrogate or a cut-off unit.
Bool utf16ToUtf8(const unsigned char* _in, std::size_t _bytes, Bool _big_endian, char* _out, std::size_t& _written) {
    char* const start = _out;
    const auto unit = [&](std::size_t k) {
        return static_cast<char32_t>(_big_endian ? _in[2 * k] << 8 | _in[2 * k + 1] : _in[2 * k] | _in[2 * k + 1] << 8);
    };
    const std::size_t units = _bytes / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char32_t cp = unit(k);
        if (cp >= 0xD800 && cp < 0xDC00 && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            _written = static_cast<std::size_t>(_out - start);
            return false;
        }
        putUtf8(_out, cp);
    }
    _written = static_cast<std::size_t>(_out - start);
    return _bytes % 2 == 0;
}

// The offset of the first byte that is not well-formed UTF-8 or not a character XML allows (the
// controls but tab, line feed and carriage return; U+FFFE and U+FFFF), or kNone.
std::size_t firstInvalid(const unsigned char* _s, std::size_t _n) {
    std::size_t i = 0;
    while (i < _n) {
#if defined(__SSE2__)
        // Sixteen plain characters at once: as signed bytes, both the controls and the bytes of
        // multi-byte characters are below 0x20; tabs and line breaks pass.
        if (i + 16 <= _n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(_s + i));
            const int special = _mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
            const int breaks = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                                              _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
            const int rest = special & ~breaks;
            if (rest == 0) {
                i += 16;
                continue;
            }
            i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(rest)));
        }
#else
        if (i + 8 <= _n) {
            std::uint64_t w;
            std::memcpy(&w, _s + i, 8);
            // Eight plain characters at once: no high bit set, and no byte below 0x20.
            const std::uint64_t top = w & 0xE0E0E0E0E0E0E0E0ull;
            const std::uint64_t controls = (top - 0x0101010101010101ull) & ~top & 0x8080808080808080ull;
            if (((w & 0x8080808080808080ull) | controls) == 0) {
                i += 8;
                continue;
            }
        }
#endif
        const unsigned char c = _s[i];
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
        if (i + extra >= _n) return i;
        if (_s[i + 1] < low || _s[i + 1] > high) return i;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((_s[i + k] & 0xC0) != 0x80) return i;
        }
        if (c == 0xEF && _s[i + 1] == 0xBF && (_s[i + 2] == 0xBE || _s[i + 2] == 0xBF)) return i;
        i += extra + 1;
    }
    return kNone;
}

// A character that XML refuses written raw or as a reference: the controls but tab, line feed and
// carriage return, the surrogates, U+FFFE, U+FFFF and anything above U+10FFFF.
Bool isRefusedCharacter(std::uint32_t _code_point) {
    if (_code_point < 0x20) return _code_point != '\t' && _code_point != '\n' && _code_point != '\r';
    return (_code_point >= 0xD800 && _code_point < 0xE000) || _code_point == 0xFFFE || _code_point == 0xFFFF ||
        _code_point > 0x10FFFF;
}

// Whether the zero-terminated text at an ampersand is a character reference that the parse decodes
// ("&#" decimal digits ";", or "&#x" hexadecimal digits ";") to a refused character. Anything else
// is kept by the parse as it stands.
Bool isRefusedReference(const char* _at) {
    if (_at[0] != '&' || _at[1] != '#') return false;
    const Bool hex = _at[2] == 'x';
    const char* p = _at + (hex ? 3 : 2);
    if (*p == ';') return false;
    // Counted up to just past the last character, so that long runs of digits stay refused.
    std::uint32_t value = 0;
    for (;; ++p) {
        std::uint32_t digit = 0;
        const char c = *p;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f') {
            digit = static_cast<std::uint32_t>((c | ' ') - 'a' + 10);
        } else if (c == ';') {
            return isRefusedCharacter(value);
        } else {
            return false;
        }
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
}

// Whether the text holds a reference to a refused character anywhere, in markup or not.
Bool hasRefusedReference(const char* _text, std::size_t _size) {
    const std::string_view text(_text, _size);
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        if (isRefusedReference(_text + at)) return true;
    }
    return false;
}

// The document as UTF-8, converted into the store when it is in another encoding.
struct sUtf8Text {
    char* data = nullptr;
    std::size_t size = 0;
};

Bool toUtf8(sXmlStore& _store, char* _block, std::size_t _size, sUtf8Text& _text, sTextError& _error) {
    const auto* b = reinterpret_cast<const unsigned char*>(_block);
    eTextEncoding encoding = eTextEncoding::Utf8;
    std::size_t skip = 0;
    if (_size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = eTextEncoding::Utf16Le;
        skip = 2;
    } else if (_size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = eTextEncoding::Utf16Be;
        skip = 2;
    } else if (_size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        skip = 3;
    } else if (_size >= 2 && b[0] == '<' && b[1] == 0) {
        encoding = eTextEncoding::Utf16Le;
    } else if (_size >= 2 && b[0] == 0 && b[1] == '<') {
        encoding = eTextEncoding::Utf16Be;
    } else {
        std::size_t at = 0;
        if (const char* wrong = declaredEncoding(std::string_view(_block, _size), encoding, at)) {
            _error = {wrong, at};
            _text = {_block, _size};
            return false;
        }
    }
    if (encoding == eTextEncoding::Utf8) {
        _text = {_block + skip, _size - skip};
    } else if (encoding == eTextEncoding::Latin1) {
        char* out = _store.make<char>(2 * _size + 1);
        _text.data = out;
        for (std::size_t k = 0; k < _size; ++k) putUtf8(out, b[k]);
        _text.size = static_cast<std::size_t>(out - _text.data);
        _text.data[_text.size] = 0;
    } else {
        const std::size_t bytes = _size - skip;
        _text.data = _store.make<char>(bytes / 2 * 3 + 1);
        const Bool converted = utf16ToUtf8(b + skip, bytes - bytes % 2, encoding == eTextEncoding::Utf16Be, _text.data, _text.size);
        _text.data[_text.size] = 0;
        if (!converted || bytes % 2) {
            _error = {converted ? "partial character" : "not well-formed (invalid token)", _text.size};
            return false;
        }
    }
    const std::size_t bad = firstInvalid(reinterpret_cast<const unsigned char*>(_text.data), _text.size);
    if (bad != kNone) {
        _error = {"not well-formed (invalid token)", bad};
        return false;
    }
    return true;
}

// " line L char C" of that offset: lines count from 1 (a carriage return, a line feed or the two
// together end one), characters from 0.
String positionText(const char* _text, std::size_t _size, std::size_t _offset) {
    _offset = std::min(_offset, _size);
    std::size_t line = 1, column = 0;
    for (std::size_t k = 0; k < _offset; ++k) {
        const char c = _text[k];
        if (c == '\n' || (c == '\r' && (k + 1 >= _size || _text[k + 1] != '\n'))) {
            ++line;
            column = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
            ++column;
        }
    }
    return " line " + std::to_string(line) + " char " + std::to_string(column);
}

} // namespace

// ---- the text form: the tree, and the records of the binary form --------------------------------

// Reads the text form into pugixml's tree and the binary form into its index, both in the store,
// with the checks that refuse a document; the nodes are made later, as queries reach them.
struct sXmlReader {
    // The first piece of character data of an element is kept as its value, the others as nodes.
    static constexpr unsigned kParseOptions = pugi::parse_fragment | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata | pugi::parse_cdata |
                                              pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;

    // The first attribute whose name an earlier one of the element has already, or null. The names
    // lie in the text in document order, so the later of two is the one further on.
    static const char* duplicateName(pugi::xml_node _element) {
        constexpr UInt kFew = 16;
        const char* few[kFew];
        UInt count = 0;
        // Every attribute has a name, and past the last one the name is empty.
        pugi::xml_attribute a = _element.first_attribute();
        const char* name = a.name();
        for (; *name && count < kFew; a = a.next_attribute(), name = a.name()) few[count++] = name;
        if (!*name) {
            for (UInt i = 1; i < count; ++i) {
                for (UInt j = 0; j < i; ++j) {
                    if (few[i][0] == few[j][0] && std::strcmp(few[i], few[j]) == 0) return few[i];
                }
            }
            return nullptr;
        }
        std::vector<const char*> names(few, few + count);
        for (; a; a = a.next_attribute()) names.push_back(a.name());
        std::sort(names.begin(), names.end(), [](const char* x, const char* y) { return std::strcmp(x, y) < 0; });
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (std::strcmp(names[i], names[i - 1]) == 0) return std::max(names[i], names[i - 1]);
        }
        return nullptr;
    }

    // The offset of the first reference to a refused character in an attribute value or piece of
    // character data that the parse decoded in place at value, or kNone. It is looked for in the
    // text as it was before the parse (original), from where the value begins to its closing quote
    // or the next tag.
    static std::size_t refusedReference(
        const char* _text, const std::string& _original, const char* _value, Bool _attribute) {
        if (_value < _text || _value >= _text + _original.size()) return kNone;
        const std::size_t start = static_cast<std::size_t>(_value - _text);
        const char end = _attribute ? _original[start - 1] : '<';
        const std::size_t stop = std::min(_original.find(end, start), _original.size());
        for (std::size_t at = _original.find('&', start); at < stop; at = _original.find('&', at + 1)) {
            if (isRefusedReference(_original.c_str() + at)) return at;
        }
        return kNone;
    }

    // The first reference to a refused character in the element's attribute values and its first
    // character data, or kNone.
    static std::size_t refusedReference(const char* _text, const std::string& _original, pugi::xml_node _element) {
        for (pugi::xml_attribute a = _element.first_attribute(); a; a = a.next_attribute()) {
            const std::size_t at = refusedReference(_text, _original, a.value(), true);
            if (at != kNone) return at;
        }
        return refusedReference(_text, _original, _element.value(), false);
    }

    // Visits every node in document order: the depth of each element, and its attributes.
    // The walk also gathers the top element's children, which lie far apart in the tree.
    struct sChecks : pugi::xml_tree_walker {
        const char* text = nullptr;
        sTextError error;
        sXmlStore* store = nullptr;
        std::vector<cXmlNode::sKnownChild>* topChildren = nullptr;
        // The text before the parse, kept only when it has references to refused characters.
        const std::string* original = nullptr;

        bool for_each(pugi::xml_node& node) override {
            if (original && node.type() == pugi::node_pcdata) {
                const std::size_t at = refusedReference(text, *original, node.value(), false);
                if (at != kNone) {
                    error = {kRefusedReference, at};
                    return false;
                }
            }
            if (node.type() != pugi::node_element) return true;
            // The walker starts below the top element, its children at depth 0.
            const UInt level = static_cast<UInt>(depth());
            if (level == 0) {
                const auto [tag, bytes] = cXmlNode::narrowTag(*store, node.name());
                cXmlNode::sKnownChild child {node.internal_object(), tag, bytes, {}};
                cXmlNode::tagKeyOf(tag, bytes, child.tagKey);
                topChildren->push_back(child);
            }
            if (level + 2 > cXML::kMaxDepth) {
                error = {"Document nested too deeply.", static_cast<std::size_t>(node.name() - text) - 1};
                return false;
            }
            if (const char* duplicate = duplicateName(node)) {
                error = {"duplicate attribute", static_cast<std::size_t>(duplicate - text)};
                return false;
            }
            if (original) {
                const std::size_t at = refusedReference(text, *original, node);
                if (at != kNone) {
                    error = {kRefusedReference, at};
                    return false;
                }
            }
            return true;
        }
    };

    // Parses the UTF-8 text in place (the tree points into it; the byte after it is a zero) and
    // makes root the top element.
    static Bool readText(sXmlStore& _store, char* _text, std::size_t _size, cXmlNode& _root, sTextError& _error) {
        // The parse turns references into their characters in place, also one to a character that
        // is refused written raw. Such references are rare: only a text that has one is copied as
        // it was, so that the checks of the tree see which of them stand in values.
        std::string original;
        if (hasRefusedReference(_text, _size)) original.assign(_text, _size);
        const pugi::xml_parse_result result = _store.document.load_buffer_inplace(_text, _size + 1, kParseOptions, pugi::encoding_utf8);
        if (!result) {
            _error = parseError(result);
            return false;
        }
        // One element at the top, with nothing but white space around it.
        pugi::xml_node top;
        for (pugi::xml_node c = _store.document.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) {
                if (top) {
                    _error = {"junk after document element", static_cast<std::size_t>(c.name() - _text) - 1};
                    return false;
                }
                top = c;
            } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                const char* v = c.value();
                if (v[std::strspn(v, " \t\r\n")] != 0) {
                    _error = {top ? "junk after document element" : "not well-formed (invalid token)", static_cast<std::size_t>(v - _text)};
                    return false;
                }
            }
        }
        if (!top) {
            _error = {"no element found", kNone};
            return false;
        }
        // Without recursion: pugixml's walker keeps its own path.
        static thread_local std::vector<cXmlNode::sKnownChild> topChildren;
        topChildren.clear();
        sChecks checks;
        checks.text = _text;
        checks.store = &_store;
        checks.topChildren = &topChildren;
        checks.original = original.empty() ? nullptr : &original;
        if (const char* duplicate = duplicateName(top)) {
            _error = {"duplicate attribute", static_cast<std::size_t>(duplicate - _text)};
            return false;
        }
        if (checks.original) {
            const std::size_t at = refusedReference(_text, original, top);
            if (at != kNone) {
                _error = {kRefusedReference, at};
                return false;
            }
        }
        if (!top.traverse(checks)) {
            _error = checks.error;
            return false;
        }
        _root.m_element = top.internal_object();
        _root.makeChildren(&topChildren);
        return true;
    }

    // pugixml's verdict; the words and the place are settled on the unchanged text (errorText).
    static sTextError parseError(const pugi::xml_parse_result& _result) {
        const std::size_t at = _result.offset < 0 ? 0 : static_cast<std::size_t>(_result.offset);
        switch (_result.status) {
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
        const char* start;
        std::size_t at;
        std::size_t size;

        std::size_t left() const { return size - at; }
        Bool u32(UInt& _value) {
            if (left() < 4) return false;
            const auto* b = reinterpret_cast<const unsigned char*>(start + at);
            _value = static_cast<UInt>(b[0]) | static_cast<UInt>(b[1]) << 8 | static_cast<UInt>(b[2]) << 16 | static_cast<UInt>(b[3]) << 24;
            at += 4;
            return true;
        }
        Bool skipString(Bool _wide) {
            UInt n = 0;
            if (!u32(n) || n > (_wide ? left() / 2 : left())) return false;
            at += _wide ? 2ull * n : n;
            return true;
        }
    };

    // The smallest records: an attribute is two lengths, a child a tag length and a node of three
    // counts or lengths.
    static constexpr std::size_t kMinAttribute = 8;
    static constexpr std::size_t kMinChild = 16;

    // Indexes the node record at the reader's position (its tag record at tag) as the next node.
    static Bool indexNode(sXmlStore& _store, sRecords& _records, UInt _tag, UInt _depth) {
        if (_depth > cXML::kMaxDepth || _store.recordCount >= _store.recordCapacity) return false;
        const UInt index = _store.recordCount++;
        UInt attributes = 0;
        if (!_records.u32(attributes) || attributes > _records.left() / kMinAttribute) return false;
        for (UInt k = 0; k < attributes; ++k) {
            if (!_records.skipString(true) || !_records.skipString(true)) return false;
        }
        UInt children = 0;
        if (!_records.u32(children) || children > _records.left() / kMinChild) return false;
        for (UInt k = 0; k < children; ++k) {
            const UInt childTag = static_cast<UInt>(_records.at);
            if (!_records.skipString(false) || !indexNode(_store, _records, childTag, _depth + 1)) return false;
        }
        const UInt text = static_cast<UInt>(_records.at);
        if (!_records.skipString(true)) return false;
        _store.records[index] = {_tag, text, _store.recordCount - index};
        return true;
    }

    // Indexes the records of size bytes at data into the store and makes root their first node;
    // used is how many bytes the records take.
    static Bool readBinary(sXmlStore& _store, const char* _data, std::size_t _size, cXmlNode& _root, std::size_t& _used) {
        _store.wide = true;
        _store.bytes = _data;
        _store.size = _size;
        // Every node but the root takes 16 bytes at least.
        _store.recordCapacity = static_cast<UInt>(_size / kMinChild + 1);
        _store.records = _store.make<sXmlRecord>(_store.recordCapacity);
        sRecords records {_data, 0, _size};
        if (!indexNode(_store, records, 0, 1)) return false;
        _used = records.at;
        _root.m_index = 0;
        return true;
    }
};

// ---- the document -------------------------------------------------------------------------------

namespace {

// Room for the file's bytes, for the index of the records of the binary form, and for the first
// nodes that queries make: most documents take one block of the arena.
std::size_t arenaFor(std::size_t _bytes, Bool _binary) {
    return _bytes + (_binary ? (_bytes / 16 + 2) * sizeof(sXmlRecord) : 0) + _bytes / 4 + 8192;
}

// The whole file from its start, into the store in one block of its size.
char* readBlock(sXmlStore& _store, iFile* _file, const String& _name, std::size_t& _size) {
    _size = _file->getSize();
    _file->seek(0, SF_BEGIN);
    char* block = _store.make<char>(_size + 1);
    if (_file->read(block, static_cast<UInt>(_size)) != _size) throw String("Can't read file \"") + _name + "\".";
    block[_size] = 0;
    return block;
}

// The error text of a text document that did not read. Parsing in place changed the text, so the
// position is counted on the file's bytes read and converted once more.
String errorText(const sTextError& _error, iFile* _file, const String& _name) {
    sXmlStore scratch(0);
    sUtf8Text text;
    try {
        std::size_t size = 0;
        char* block = readBlock(scratch, _file, _name, size);
        sTextError ignored;
        toUtf8(scratch, block, size, text, ignored);
    } catch (const String&) {
        text = {};
    }
    const char* what = _error.what;
    std::size_t at = std::min(_error.offset, text.size);
    // pugixml stops on the last character when the text ends too soon.
    const Bool atEnd = at + 1 >= text.size;
    const auto nameChar = [](char c) { return c != '<' && c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    switch (_error.place) {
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

cXML::cXML(const String& _path) : cXmlNode(nullptr, false), m_path(_path) {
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

cXML::cXML(iFile* _file, const String& _path) : cXmlNode(nullptr, false), m_path(_path) {
    guard("cXML::cXML(iFile *_file, const String &_path)", [&] {
        String error;
        if (!readFromFile(_file, error)) {
            callStack() = error;
            throw cString(callStack());
        }
    });
}

cXML::~cXML() = default;

void cXML::adoptStore(std::unique_ptr<sXmlStore> _store, cXmlNode& _root) {
    adopt(_root);
    m_own = std::move(_store);
}

Bool cXML::readFromFile(iFile* _file, String& _error) {
    return guard("Bool cXML::readFromFile(iFile *_file, String &_error)", [&] {
        // The first byte tells the forms apart; the arena is sized for the binary form's index only
        // when it has one.
        const UInt size0 = _file->getSize();
        char mark = 0;
        _file->seek(0, SF_BEGIN);
        const Bool binary = size0 > 0 && _file->read(&mark, 1) == 1 && mark == '>';
        auto store = std::make_unique<sXmlStore>(arenaFor(size0, binary));
        std::size_t size = 0;
        char* block = readBlock(*store, _file, m_path, size);
        cXmlNode root(store.get(), false);
        if (size > 0 && block[0] == '>') {
            std::size_t used = 0;
            if (!sXmlReader::readBinary(*store, block + 1, size - 1, root, used)) {
                _error = "Damaged binary document.";
                return false;
            }
            adoptStore(std::move(store), root);
            return true;
        }
        sUtf8Text text;
        sTextError error;
        if (!toUtf8(*store, block, size, text, error) || !sXmlReader::readText(*store, text.data, text.size, root, error)) {
            _error = errorText(error, _file, m_path);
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
            auto store = std::make_unique<sXmlStore>(arenaFor(want, true));
            char* block = store->make<char>(want + 1);
            const std::size_t size = _file->read(block, static_cast<UInt>(want));
            if (size < skip) return false;
            cXmlNode root(store.get(), false);
            std::size_t used = 0;
            if (!sXmlReader::readBinary(*store, block + skip, size - skip, root, used)) return false;
            used += skip;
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
        writeRecord(bytes);
        return _file->write(bytes.data(), static_cast<UInt>(bytes.size())) == bytes.size();
    });
}

Bool cXML::writeBinary(const String& _path) {
    return guard("Bool cXML::writeBinary(const String &_path)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) return false;
        std::string bytes = ">";
        writeRecord(bytes);
        try {
            files->replaceFile(_path, bytes);
        } catch (const std::string&) {
            return false;
        }
        return true;
    });
}

} // namespace Engine
