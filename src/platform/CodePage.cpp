// Windows-1252, UTF-8 and UTF-16 conversions.
#include "platform/CodePage.h"

#include <array>

namespace Platform {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep
// their own value, as the system's code page does.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one to four bytes: the lead byte tells the length, and each further byte carries six bits
// under the mark 0x80. U+20AC becomes E2 82 AC. The value isn't checked here, so callers must pass
// a valid code point.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one code point at i, advancing i; returns U+FFFD for a malformed sequence.
char32_t nextUtf8(const std::string& s, std::size_t& i) {
    // The caller ensures that i is inside the text. At least this byte is consumed, so the loops
    // over a text always move on.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte gives the count of continuation bytes and the top bits. The minimum is the
    // smallest code point that needs this length.
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; minimum = 0x10000; }
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        const auto b = static_cast<unsigned char>(s[i]);
        // The byte that breaks the sequence is not consumed, so it is decoded afresh: E2 41 gives
        // U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the Unicode range and
    // surrogates. The sequence is already consumed, so it yields a single U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// Decodes one code point of UTF-16 at i, advancing i; -1 for an unpaired surrogate.
long nextUtf16(const WString& s, std::size_t& i) {
    const char16_t u = s[i++];
    if (u >= 0xD800 && u <= 0xDBFF) {
        if (i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            const char16_t low = s[i++];
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            return 0x10000 + ((static_cast<long>(u) - 0xD800) << 10) + (low - 0xDC00);
        }
        // Only the high half is consumed; the unit after it is read by the next call.
        return -1;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) return -1;
    return u;
}

} // namespace

// Outside 0x80 to 0x9F the byte equals the code point. The rest are searched in the table, where
// the index gives the byte: U+20AC at index 0 is 0x80. U+0080 itself is not in the table and gives
// -1.
int cp1252FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == cp) return static_cast<int>(0x80 + k);
    }
    return -1;
}

char32_t cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

String utf16ToCp1252(const WString& text) {
    String out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const long cp = nextUtf16(text, i);
        const int b = cp < 0 ? -1 : cp1252FromCodePoint(static_cast<char32_t>(cp));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::string cp1252ToUtf8(const String& text) {
    std::string out;
    // Only a lower bound: a byte of 0x80 or above grows to two or three bytes.
    out.reserve(text.size());
    for (char c : text) appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

String utf8ToCp1252(const std::string& utf8) {
    String out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // A malformed sequence arrives as U+FFFD, which the code page lacks, so it takes the same
        // path to '?' as any other missing character.
        const int b = cp1252FromCodePoint(nextUtf8(utf8, i));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::string utf16ToUtf8(const WString& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const long cp = nextUtf16(text, i);
        // The -1 of an unpaired surrogate is replaced before the cast, which would turn it into a
        // huge code point.
        appendUtf8(out, cp < 0 ? 0xFFFD : static_cast<char32_t>(cp));
    }
    return out;
}

WString utf8ToUtf16(const std::string& utf8) {
    WString out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextUtf8(utf8, i);
        // Code points past 16 bits are split into a surrogate pair, ten bits each: 0x1F600 less
        // 0x10000 is 0xF600, giving D83D and DE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace Platform
