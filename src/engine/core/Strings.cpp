// Text conversions, value parsing and value formatting.
#include "engine/core/Strings.h"

#include "platform/CodePage.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <type_traits>

namespace Engine {

// ---- conversions ------------------------------------------------------------------------------

String wstringToString(const WString& text) {
    // Latin-1 text (nearly every text of the data) byte for byte; anything else through the code page.
    String bytes(text.size(), '\0');
    std::size_t n = 0;
    for (char16_t u : text) {
        // Stops at the first unit the direct copy cannot carry; n then stays below the text's
        // length, which is the signal for the code page below.
        if (u == 0 || u > 0xFF) break;
        bytes[n++] = static_cast<char>(u);
    }
    bytes.resize(n);
    if (bytes.size() < text.size()) {
        // The partial copy is thrown away and the whole text converted again: "a€" stops with n =
        // 1 of 2, and the code page then gives the bytes 0x61 0x80.
        bytes = Platform::utf16ToCp1252(text);
        const auto zero = bytes.find('\0');
        if (zero != String::npos) bytes.resize(zero);
    }
    return bytes;
}

WString stringToWString(const String& text) {
    WString out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0') break;
        // The step through unsigned char matters where char is signed: the byte 0xE9 would
        // otherwise be sign-extended to 0xFFE9 instead of 0x00E9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

// A null pointer gives an empty text; String(text) must not be built from null.
WString charsToWString(const char* text) { return text ? stringToWString(String(text)) : WString(); }

String uintToString(UInt value) { return std::to_string(value); }

WString& lowerCaseWString(WString& text) {
    for (char16_t& u : text) {
        if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u - u'A' + u'a');
    }
    return text;
}

// Each channel is shifted down, masked to 0..255 and scaled: 0xFF8000 gives 255, 128 and 0 times
// kByteScale.
void colorFromRGB(DXColor& color, UInt rgb) {
    color.r = static_cast<Float>((rgb >> 16) & 0xFF) * DXColor::kByteScale;
    color.g = static_cast<Float>((rgb >> 8) & 0xFF) * DXColor::kByteScale;
    color.b = static_cast<Float>(rgb & 0xFF) * DXColor::kByteScale;
}

void colorFromARGB(DXColor& color, UInt argb) {
    colorFromRGB(color, argb);
    // The top byte needs no mask, as the shift leaves nothing above it.
    color.a = static_cast<Float>(argb >> 24) * DXColor::kByteScale;
}

// ---- the reader -------------------------------------------------------------------------------

namespace {

// The text as ASCII: every unit outside ASCII becomes 0x7F, which neither continues a number nor
// counts as white space, so a number stops there exactly as it would at any other character.
// Short texts (every number the data holds) stay on the stack.
class cAscii {
public:
    template <class S>
    explicit cAscii(const S& _text) {
        char* out = m_small;
        // Up to 64 characters fit the array; the 65th moves the whole text to m_large. No
        // terminator is stored, since the view carries the length.
        if (_text.size() > sizeof m_small) {
            m_large.resize(_text.size());
            out = m_large.data();
        }
        for (std::size_t k = 0; k < _text.size(); ++k) {
            // Made unsigned first, so that a negative char counts as 0x80 or more and fails the
            // ASCII test like a wide unit outside ASCII.
            const auto unit = static_cast<std::make_unsigned_t<typename S::value_type>>(_text[k]);
            out[k] = unit < 0x80 ? static_cast<char>(unit) : '\x7f';
        }
        m_view = std::string_view(out, _text.size());
    }
    // Not copyable, because m_view may point into this object's own m_small and a copy would keep
    // looking at the source.
    cAscii(const cAscii&) = delete;
    cAscii& operator=(const cAscii&) = delete;

    // The view is valid only while this object lives. A temporary passed straight to a parse
    // function lasts until that call has returned, which is long enough.
    operator std::string_view() const { return m_view; }

private:
    char m_small[64];
    std::string m_large;
    std::string_view m_view;
};

// Compared directly instead of through the C library, so the locale has no influence on what
// separates values.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text; every read either succeeds and advances or fails and leaves it.
class cReader {
public:
    explicit cReader(std::string_view text) : m_text(text) {}

    // Blanks passed here stay passed even when the number after them does not read.
    void skipBlanks() {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos])) ++m_pos;
    }

    // The one character between two fields, whatever it is.
    bool skipSeparator() {
        // Since the next read skips blanks itself, "1, 2" works: the comma is the separator and
        // the space is skipped. In "1 , 2" the space is the separator, and the comma then makes
        // the second field fail.
        if (m_pos >= m_text.size()) return false;
        ++m_pos;
        return true;
    }

    // Optional sign and digits in the base; the magnitude must fit in 64 bits.
    bool readInteger(bool& negative, unsigned long long& magnitude, int base = 10) {
        skipBlanks();
        // Works on a local position; m_pos moves past the sign only when readDigits finds digits
        // after it.
        std::size_t p = m_pos;
        negative = false;
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) {
            negative = m_text[p] == '-';
            ++p;
        }
        return readDigits(p, magnitude, base);
    }

    // Hexadecimal digits after blanks and an optional "0x" or "0X", without a sign.
    bool readHex(unsigned long long& magnitude) {
        skipBlanks();
        std::size_t p = m_pos;
        if (p + 1 < m_text.size() && m_text[p] == '0' && (m_text[p + 1] == 'x' || m_text[p + 1] == 'X')) {
            unsigned long long probe = 0;
            std::size_t q = p + 2;
            // A trial read that does not move the cursor. For "0xFF" it succeeds and the digits
            // give 255; for "0xg" it fails, so the '0' is read as the value and the cursor stops
            // at the 'x'.
            if (readDigits(q, probe, 16, false)) p += 2;   // "0x" followed by no digit reads the '0'
        }
        return readDigits(p, magnitude, 16);
    }

    template <class F>
    bool readFloat(F& out) {
        skipBlanks();
        std::size_t p = m_pos;
        bool negative = false;
        // The sign is taken by hand because std::from_chars does not accept a leading '+'. A
        // second sign fails the digit test below, so "+-5" does not read.
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) {
            negative = m_text[p] == '-';
            ++p;
        }
        // A digit must come first, or a '.' followed by a digit; this also keeps out "inf" and "nan".
        const bool startsNumber = p < m_text.size() && (isDigit(m_text[p]) || (m_text[p] == '.' && p + 1 < m_text.size() && isDigit(m_text[p + 1])));
        if (!startsNumber) return false;
        F value {};
        const char* first = m_text.data() + p;
        // Fixed and exponent forms both read, so "1.5e3" gives 1500, while "0x10" gives 0 and
        // stops at the 'x'. A value out of the type's range fails and leaves out untouched.
        const auto [end, ec] = std::from_chars(first, m_text.data() + m_text.size(), value, std::chars_format::general);
        if (ec != std::errc() || end == first) return false;
        out = negative ? -value : value;
        m_pos = static_cast<std::size_t>(end - m_text.data());
        return true;
    }

    bool readWord(std::string& out) {
        skipBlanks();
        std::size_t p = m_pos;
        while (p < m_text.size() && !isBlank(m_text[p])) ++p;
        if (p == m_pos) return false;
        out.assign(m_text.substr(m_pos, p - m_pos));
        m_pos = p;
        return true;
    }

    std::size_t size() const { return m_text.size(); }
    // Looks at the very start of the text, not at the cursor, so a blank before the "0x" means it
    // is not seen as a prefix.
    bool startsWith0x() const { return m_text.size() >= 2 && m_text[0] == '0' && m_text[1] == 'x'; }
    // Does no bounds check: the caller must know that n characters are there, as startsWith0x
    // guarantees for its two.
    void advance(std::size_t n) { m_pos += n; }

private:
    // The common end of readInteger and readHex. p may equal the text's length, which fails; with
    // commit false the cursor stays, so the caller can just test for digits.
    bool readDigits(std::size_t p, unsigned long long& magnitude, int base, bool commit = true) {
        const char* first = m_text.data() + p;
        if (p >= m_text.size() || *first == '+' || *first == '-') return false;
        unsigned long long v = 0;
        const auto [end, ec] = std::from_chars(first, m_text.data() + m_text.size(), v, base);
        if (end == first) return false;
        // On overflow std::from_chars still moves end past the digits, so the end test above does
        // not catch this case.
        if (ec == std::errc::result_out_of_range) return false;   // too long for any of the types
        if (ec != std::errc()) return false;
        magnitude = v;
        if (commit) m_pos = static_cast<std::size_t>(end - m_text.data());
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Reads one integer of type T in range; on failure the target is untouched.
template <class T>
bool readIntegerInto(cReader& r, T& out, int base = 10) {
    // Sign and magnitude are kept apart, so one routine can check the range of signed and unsigned
    // types before anything is narrowed to T.
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!r.readInteger(negative, magnitude, base)) return false;
    using Limits = std::numeric_limits<T>;
    // Long and ULong hold 32-bit values whatever their width in memory.
    constexpr bool is32 = std::is_same_v<T, Long> || std::is_same_v<T, ULong>;
    const long long lowest = is32 ? (std::is_signed_v<T> ? std::numeric_limits<std::int32_t>::min() : 0) : static_cast<long long>(Limits::min());
    const unsigned long long highest = is32 ? (std::is_signed_v<T> ? 0x7FFFFFFFull : 0xFFFFFFFFull) : static_cast<unsigned long long>(Limits::max());
    if (negative) {
        // "-0" is accepted for unsigned types too; any other negative number is refused for them
        // by the next test.
        if (magnitude == 0) { out = 0; return true; }
        if (lowest >= 0) return false;
        // |lowest| computed without overflow.
        const unsigned long long limit = static_cast<unsigned long long>(-(lowest + 1)) + 1;
        // For Int, lowest is -2147483648 and limit becomes 2147483647 + 1 = 2147483648, so
        // "-2147483648" passes and "-2147483649" is refused.
        if (magnitude > limit) return false;
        // Subtracting 1 before negating keeps the lowest LongLong in range: its magnitude 2^63
        // does not fit a signed 64-bit value, but 2^63 - 1 does.
        out = static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
        return true;
    }
    // Too large a value is refused, not cut down: "70000" leaves a UInt16 as it was.
    if (magnitude > highest) return false;
    out = static_cast<T>(magnitude);
    return true;
}

// The success flag can be ignored here, because readIntegerInto writes to value only when the
// number is in range.
template <class T>
T& parseInteger(T& value, std::string_view text) {
    cReader r(text);
    readIntegerInto(r, value);
    return value;
}

template <class T>
T& parseFloat(T& value, std::string_view text) {
    cReader r(text);
    r.readFloat(value);
    return value;
}

// "0x10" gives 16. The test must come first, as a decimal read would take the '0' and stop at the
// 'x'.
ULong& parseULong(ULong& value, std::string_view text) {
    cReader r(text);
    if (r.startsWith0x()) {
        r.advance(2);
        readIntegerInto(r, value, 16);
    } else {
        readIntegerInto(r, value);
    }
    return value;
}

Bool& parseBool(Bool& value, std::string_view text) {
    cReader r(text);
    Int v = 0;
    // Read into an Int first, so that "2" or "true" leaves the flag unchanged.
    if (readIntegerInto(r, v) && (v == 0 || v == 1)) value = v == 1;
    return value;
}

// Fields are written as they are read, not all at once: "1 2" sets x and y and keeps the old z.
Vector3& parseVector3(Vector3& value, std::string_view text) {
    cReader r(text);
    if (!r.readFloat(value.x) || !r.skipSeparator()) return value;
    if (!r.readFloat(value.y) || !r.skipSeparator()) return value;
    r.readFloat(value.z);
    return value;
}

// The fields come as pointers, so that Rect and the four-element array share one loop in the order
// the caller lists them.
template <class T>
T& parseFloats4(T& value, Float* fields[4], std::string_view text) {
    cReader r(text);
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && !r.skipSeparator()) break;
        if (!r.readFloat(*fields[k])) break;
    }
    return value;
}

std::array<Int, 2>& parseInts2(std::array<Int, 2>& value, std::string_view text) {
    cReader r(text);
    // The second number is tried only after the first one and a separator were read.
    if (readIntegerInto(r, value[0]) && r.skipSeparator()) readIntegerInto(r, value[1]);
    return value;
}

} // namespace

// An empty text holds no value: the target stays as it is, as after any text that does not read.
Float& fromString(Float& value, const WString& text) { return text.empty() ? value : parseFloat(value, cAscii(text)); }
Float& fromString(Float& value, const String& text) { return text.empty() ? value : parseFloat(value, cAscii(text)); }
Double& fromString(Double& value, const WString& text) { return text.empty() ? value : parseFloat(value, cAscii(text)); }
Double& fromString(Double& value, const String& text) { return text.empty() ? value : parseFloat(value, cAscii(text)); }
Int& fromString(Int& value, const WString& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
Int& fromString(Int& value, const String& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
UInt& fromString(UInt& value, const WString& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
UInt& fromString(UInt& value, const String& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
Long& fromString(Long& value, const WString& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
Long& fromString(Long& value, const String& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
ULong& fromString(ULong& value, const WString& text) { return text.empty() ? value : parseULong(value, cAscii(text)); }
ULong& fromString(ULong& value, const String& text) { return text.empty() ? value : parseULong(value, cAscii(text)); }
LongLong& fromString(LongLong& value, const WString& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
LongLong& fromString(LongLong& value, const String& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
UInt16& fromString(UInt16& value, const WString& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
UInt16& fromString(UInt16& value, const String& text) { return text.empty() ? value : parseInteger(value, cAscii(text)); }
Bool& fromString(Bool& value, const WString& text) { return text.empty() ? value : parseBool(value, cAscii(text)); }
Bool& fromString(Bool& value, const String& text) { return text.empty() ? value : parseBool(value, cAscii(text)); }

Vector2& fromString(Vector2& value, const WString& text) {
    if (text.empty()) return value;
    // Needs a name here, because the reader keeps a view into it and must not outlive it.
    const cAscii ascii(text);
    cReader r(ascii);
    if (r.readFloat(value.x) && r.skipSeparator()) r.readFloat(value.y);
    return value;
}

Vector3& fromString(Vector3& value, const WString& text) { return text.empty() ? value : parseVector3(value, cAscii(text)); }
Vector3& fromString(Vector3& value, const String& text) { return text.empty() ? value : parseVector3(value, cAscii(text)); }

Rect& fromString(Rect& value, const String& text) {
    // This order is the order of the numbers in the text. An empty text needs no test of its own,
    // since the first read fails at once.
    Float* fields[4] = {&value.left, &value.top, &value.right, &value.bottom};
    return parseFloats4(value, fields, cAscii(text));
}

std::array<Float, 4>& fromString(std::array<Float, 4>& value, const String& text) {
    Float* fields[4] = {&value[0], &value[1], &value[2], &value[3]};
    return parseFloats4(value, fields, cAscii(text));
}

std::array<Int, 2>& fromString(std::array<Int, 2>& value, const WString& text) { return text.empty() ? value : parseInts2(value, cAscii(text)); }
std::array<Int, 2>& fromString(std::array<Int, 2>& value, const String& text) { return text.empty() ? value : parseInts2(value, cAscii(text)); }

DXColor& fromString(DXColor& value, const WString& text) {
    const cAscii ascii(text);
    cReader r(ascii);
    unsigned long long v = 0;
    // An empty text fails in readHex, and a value that needs more than 32 bits is refused, so the
    // color stays whole in both cases.
    if (!r.readHex(v) || v > 0xFFFFFFFFull) return value;
    // The length counts every character, prefix and blanks included: "FF8000" has 6 and keeps
    // alpha, while "0xFF8000" has 8 and sets alpha to 0.
    if (text.size() < 7) colorFromRGB(value, static_cast<UInt>(v));
    else colorFromARGB(value, static_cast<UInt>(v));
    return value;
}

String& fromString(String& value, const WString& text) {
    const String narrow = wstringToString(text);
    std::size_t p = 0;
    while (p < narrow.size() && isBlank(narrow[p])) ++p;
    std::size_t e = p;
    while (e < narrow.size() && !isBlank(narrow[e])) ++e;
    // Assigned only when a word was found, so a blank text keeps the old value; "  left top" gives
    // "left".
    if (e > p) value = narrow.substr(p, e - p);
    return value;
}

// ---- writing ----------------------------------------------------------------------------------

namespace {
template <class T>
String formatGeneral(T value, int precision) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return ec == std::errc() ? String(buffer, end) : String("0");
}
} // namespace

String toString(Float value) { return formatGeneral(value, 6); }
// Seventeen significant digits are enough to bring back exactly the same finite Double; the six
// used for Float round, so 0.123456789 is stored as "0.123457".
String toString(Double value) { return formatGeneral(value, 17); }
String toString(Int value) { return std::to_string(value); }
String toString(UInt value) { return std::to_string(value); }
String toString(Long value) { return std::to_string(value); }
String toString(ULong value) { return std::to_string(value); }
String toString(LongLong value) { return std::to_string(value); }
String toString(UInt16 value) { return std::to_string(value); }
// Matches parseBool, which takes no other numbers.
String toString(Bool value) { return value ? "1" : "0"; }
// The single space is the one separator character that the reader skips between fields.
String toString(const Vector2& value) { return toString(value.x) + " " + toString(value.y); }
String toString(const Vector3& value) { return toString(value.x) + " " + toString(value.y) + " " + toString(value.z); }

String toString(const DXColor& value) {
    char buffer[16];
    // Ten characters and the terminator fit the 16 bytes. The fixed width also matters for reading
    // back: with 10 characters the text counts as AARRGGBB, so alpha is restored too.
    std::snprintf(buffer, sizeof buffer, "0x%08x", value.pack());
    return buffer;
}

// ---- type names -------------------------------------------------------------------------------

#define ENGINE_TYPE_NAME(T, text)              \
    template <> const String& typeName<T>() {  \
        static const String name(text);        \
        return name;                           \
    }
// Each use defines one specialization declared in the header. Its name is built on the first call
// and lives until the program ends, so callers may keep the reference. A type without a line here
// has no definition of typeName and does not link.
ENGINE_TYPE_NAME(Float, "Float")
ENGINE_TYPE_NAME(Double, "Double")
ENGINE_TYPE_NAME(Int, "Int")
ENGINE_TYPE_NAME(UInt, "UInt")
ENGINE_TYPE_NAME(Long, "Long")
ENGINE_TYPE_NAME(ULong, "ULong")
ENGINE_TYPE_NAME(LongLong, "LongLong")
ENGINE_TYPE_NAME(DXColor, "DXColor")
ENGINE_TYPE_NAME(Bool, "Bool")
ENGINE_TYPE_NAME(UInt16, "UInt16")
ENGINE_TYPE_NAME(Vector2, "Vector2")
ENGINE_TYPE_NAME(String, "String")
ENGINE_TYPE_NAME(WString, "WString")
#undef ENGINE_TYPE_NAME

} // namespace Engine
