// Raw and length-prefixed strings in files, whole-file reads, the UTF-16 XML text file writer and
// the XML text helpers.
#include "engine/core/StringFile.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {

namespace {

// The file interface moves at most a UInt of bytes per call.
constexpr ULong kChunk = 1u << 30;

// Splits the request at 1 GiB, so 2.5 GiB is read as 1, 1 and 0.5. A step that delivers less than
// asked ends the loop, and the result is the number of bytes that really arrived.
ULong readBytes(iFile* file, char* data, ULong length) {
    ULong done = 0;
    while (done < length) {
        const UInt step = static_cast<UInt>(std::min(length - done, kChunk));
        const UInt n = file->read(data + done, step);
        done += n;
        if (n < step) break;
    }
    return done;
}

// The same stepping for writing. A short write is not thrown but shows as a result below length.
ULong writeBytes(iFile* file, const char* data, ULong length) {
    ULong done = 0;
    while (done < length) {
        const UInt step = static_cast<UInt>(std::min(length - done, kChunk));
        const UInt n = file->write(data + done, step);
        done += n;
        if (n < step) break;
    }
    return done;
}

// Swaps the two bytes of each unit, 0x1234 to 0x3412. It is called only on big-endian hosts, hence
// maybe_unused.
[[maybe_unused]] void swapUnits(char16_t* data, ULong length) {
    for (ULong k = 0; k < length; ++k) data[k] = static_cast<char16_t>((data[k] >> 8) | (data[k] << 8));
}

// The 4-byte length of a length-prefixed string; 0 when the file delivers nothing.
UInt readLength(iFile* file) {
    unsigned char bytes[4] = {};
    const UInt n = file->read(bytes, 4);
    if (n == 0) return 0;
    // One to three bytes mean a truncated prefix, unlike zero bytes, which count as an empty
    // string.
    if (n != 4) throw "Length-prefixed string cut off in its length.";
    // Built lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 300. The casts
    // come before the shifts so that a top byte of 0x80 or more is not shifted into the sign of an
    // int.
    return static_cast<UInt>(bytes[0]) | static_cast<UInt>(bytes[1]) << 8 | static_cast<UInt>(bytes[2]) << 16 |
           static_cast<UInt>(bytes[3]) << 24;
}

void writeLength(iFile* file, UInt length) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                    static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    file->write(bytes, 4);
}

// Run before a buffer is sized, so a damaged length cannot demand gigabytes. The parameter is 64
// bits wide because a wide string's byte count, twice its length, can exceed 32 bits.
void checkLength(iFile* file, unsigned long long bytes) {
    if (bytes > bytesLeft(file)) throw "Length-prefixed string runs past the end of the file.";
}

} // namespace

ULong writeStringAsRaw(iFile* file, const char* data, const ULong length) {
    return guard("ULong writeStringAsRaw(iFile *_file , const char *_data, const ULong _length)",
                 [&] { return writeBytes(file, data, length); });
}

ULong readStringAsRaw(iFile* file, char* data, const ULong length) {
    return guard("ULong readStringAsRaw(iFile *_file , char *_data, const ULong _length)",
                 [&] { return readBytes(file, data, length); });
}

// length counts 16-bit units but the result counts bytes: 3 units written give 6. The file
// receives little-endian units on every host.
ULong writeWStringAsRaw(iFile* file, const char16_t* data, const ULong length) {
    return guard("ULong writeWStringAsRaw(iFile *_file , const wchar_t *_data, const ULong _length)", [&] {
        if constexpr (std::endian::native == std::endian::little) {
            return writeBytes(file, reinterpret_cast<const char*>(data), 2 * length);
        } else {
            // The swap needs a copy, since the caller's text is const.
            std::u16string copy(data, length);
            swapUnits(copy.data(), length);
            return writeBytes(file, reinterpret_cast<const char*>(copy.data()), 2 * length);
        }
    });
}

ULong readWStringAsRaw(iFile* file, char16_t* data, const ULong length) {
    return guard("ULong readWStringAsRaw(iFile *_file , wchar_t *_data, const ULong _length)", [&] {
        const ULong n = readBytes(file, reinterpret_cast<char*>(data), 2 * length);
        // Only whole units that arrived are swapped; n is in bytes.
        if constexpr (std::endian::native != std::endian::little) swapUnits(data, n / 2);
        return n;
    });
}

void writeStringAsPascal(iFile* file, const String& data) {
    guard("void writeStringAsPascal(iFile *_file , const String &_data)", [&] {
        writeLength(file, static_cast<UInt>(data.size()));
        writeStringAsRaw(file, data.data(), data.size());
    });
}

// The result includes the 4-byte prefix, so a 10-byte string returns 14, the distance the file
// position moved.
ULong readStringAsPascal(iFile* file, String& data) {
    return guard("ULong readStringAsPascal(iFile *_file , String &_data)", [&]() -> ULong {
        const UInt n = readLength(file);
        if (n == 0) return 4;
        checkLength(file, n);
        data.resize(n);
        const ULong got = readStringAsRaw(file, data.data(), n);
        if (got != n) throw "Length-prefixed string runs past the end of the file.";
        return 4 + got;
    });
}

// The prefix holds units, not bytes: "abc" is stored as 3 followed by 6 bytes.
void writeWStringAsPascal(iFile* file, const WString& data) {
    guard("void writeWStringAsPascal(iFile *_file , const WString &_data)", [&] {
        writeLength(file, static_cast<UInt>(data.size()));
        writeWStringAsRaw(file, data.data(), data.size());
    });
}

ULong readWStringAsPascal(iFile* file, WString& data) {
    return guard("ULong readWStringAsPascal(iFile *_file , WString &_data)", [&]() -> ULong {
        const UInt n = readLength(file);
        checkLength(file, 2ull * n);
        // Reading into a separate buffer keeps data unchanged if the text turns out to be cut
        // short.
        WString buffer(n, u'\0');
        const ULong got = readWStringAsRaw(file, buffer.data(), n);
        if (got != 2ull * n) throw "Length-prefixed string runs past the end of the file.";
        // The text ends at its first zero unit, yet the result still counts all that was read:
        // "ab", a zero and "c" leave "ab" in data and return 12.
        const auto zero = buffer.find(u'\0');
        if (zero != WString::npos) buffer.resize(zero);
        data = std::move(buffer);
        return 4 + got;
    });
}

// Seeking by 0 from the current position asks where the file stands without moving it. A position
// at or past the end gives 0, as the unsigned subtraction would otherwise wrap.
UInt bytesLeft(iFile* file) {
    const UInt size = file->getSize();
    const UInt position = file->seek(0, SF_CURRENT);
    return position < size ? size - position : 0;
}

// Rewinds first, so the caller's position is lost. The buffer grows by at most 1 MiB per read
// instead of taking the reported size at once.
std::vector<char> readWholeFile(iFile* file, const String& name) {
    const UInt size = file->getSize();
    file->seek(0, SF_BEGIN);
    std::vector<char> bytes;
    constexpr UInt kStep = 1u << 20;
    while (bytes.size() < size) {
        const std::size_t have = bytes.size();
        const UInt step = std::min<UInt>(kStep, size - static_cast<UInt>(have));
        bytes.resize(have + step);
        const UInt n = file->read(bytes.data() + have, step);
        // Trims the buffer to what arrived, so the next read continues right after it; a short
        // read is therefore no failure, only an empty one ends the loop.
        bytes.resize(have + n);
        if (n == 0) break;
    }
    if (bytes.size() != size) throw String("Can't read file \"") + name + "\".";
    return bytes;
}

// Writes the low byte first by hand, independent of the host: 0x00E9 becomes E9 00. No byte-order
// mark is added here.
std::string toUtf16LeBytes(const WString& text) {
    std::string bytes;
    bytes.resize(text.size() * 2);
    for (std::size_t k = 0; k < text.size(); ++k) {
        bytes[2 * k] = static_cast<char>(text[k] & 0xFF);
        bytes[2 * k + 1] = static_cast<char>(text[k] >> 8);
    }
    return bytes;
}

void writeWStringAsXml(const String& filename, const WString& data) {
    guard("void writeWStringAsXml(const String &_filename, const WString &_data)", [&] {
        cFileManager* files = cFileManager::instance();
        if (!files) throw "No file manager.";
        // FF FE is the byte-order mark by which an XML parser recognises little-endian UTF-16.
        files->replaceFile(filename, "\xFF\xFE" + toUtf16LeBytes(data));
    });
}

void replaceAll(WString& text, const WString& what, const WString& with) {
    // An empty pattern is found at every position, so the loop below would never end.
    if (what.empty()) return;
    std::size_t at = text.find(what);
    while (at != WString::npos) {
        text.replace(at, what.size(), with);
        // Continues behind the inserted text, so a replacement that contains the pattern, as
        // "&amp;" contains "&", is not replaced again.
        at = text.find(what, at + with.size());
    }
}

// Puts U+FFFD in place of each unit XML cannot carry: most control characters, unpaired
// surrogates, 0xFFFE and 0xFFFF. The length stays the same.
WString xmlHoldable(const WString& _text) {
    WString out = _text;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const char16_t c = out[k];
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < out.size() && out[k + 1] >= 0xDC00 && out[k + 1] < 0xE000) {
            // A valid pair is kept whole by stepping over its second half: D83D DE00 stays, while
            // D83D alone is replaced.
            ++k;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0xD800 && c < 0xE000) || c == 0xFFFE ||
            c == 0xFFFF) {
            out[k] = u'\uFFFD';
        }
    }
    return out;
}

WString xmlEscape(const WString& _text) {
    WString out = xmlHoldable(_text);
    // The ampersand must go first; later it would also hit the references made below, turning "<"
    // into "&amp;lt;" instead of "&lt;".
    replaceAll(out, u"&", u"&amp;");
    replaceAll(out, u"'", u"&apos;");
    replaceAll(out, u">", u"&gt;");
    replaceAll(out, u"<", u"&lt;");
    replaceAll(out, u"\"", u"&quot;");
    // A parser turns these into blanks in attribute values (and carriage returns into line feeds
    // anywhere): as references they read back as they were.
    replaceAll(out, u"\t", u"&#9;");
    replaceAll(out, u"\n", u"&#10;");
    replaceAll(out, u"\r", u"&#13;");
    return out;
}

// Gives minutes and seconds, dropping the fraction and never carrying into hours: 3725.9 becomes
// "62:05". Negative values and NaN fail both comparisons and give "00:00".
WString timeToString(Float seconds) {
    // Converting a negative, huge or NaN float to unsigned is undefined: bound it first.
    UInt t = 0;
    // The bound is 2 to the 32nd, which a float holds exactly, so every smaller float fits a UInt.
    // Anything larger shows as "71582788:15".
    if (seconds >= 4294967296.0f) t = 0xFFFFFFFFu;
    else if (seconds >= 1.0f) t = static_cast<UInt>(seconds);
    const UInt minutes = t / 60;
    const UInt rest = t % 60;
    const auto twoDigits = [](UInt n) { return (n < 10 ? String("0") : String()) + std::to_string(n); };
    const String text = twoDigits(minutes) + ":" + twoDigits(rest);
    // Copying char by char is enough to widen the text, as it holds only digits and a colon.
    return WString(text.begin(), text.end());
}

} // namespace Engine
