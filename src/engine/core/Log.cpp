// Log files.
#include "engine/core/Log.h"

#include "engine/core/Guard.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace Engine {

namespace {

// Formats printf-style messages and appends them to a log file as UTF-8. Narrow text is formatted
// first and then converted from code page 1252, while wide text goes through UTF-16; both end in
// writeLine, which finds the file again by its name. Formatting runs before the guarded part, and
// opening and writing run inside it. This counter numbers lines across logs in the order they are
// written.
UInt g_lineCounter = 0;   // shared by all logs of the process

[[noreturn]] void cannotOpen(const String& fileName) {
    // Replaces any earlier trace, and the same text is thrown.
    callStack() = "Unable to open [" + fileName + "] log file.\n";
    throw cString(callStack());
}

std::string formatNarrow(const char* format, va_list args) {
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and args stays fresh for the
    // second call.
    va_copy(copy, args);
    char small[1024];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // The result leaves out the terminator: 1023 characters fit here, while 1024 need the larger
    // buffer.
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::string formatWide(const wchar_t* format, va_list args) {
    // vswprintf does not say how much room it needs: grow until the text fits.
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0) {
            std::string out;
            WString units;
            for (int k = 0; k < n; ++k) {
                const auto c = static_cast<char32_t>(buffer[static_cast<std::size_t>(k)]);
                // Characters above the 16-bit range become a surrogate pair: 0x1F600 gives 0xD83D
                // and 0xDE00.
                if (c >= 0x10000) {
                    units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                    units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
                } else {
                    units.push_back(static_cast<char16_t>(c));
                }
            }
            return Platform::utf16ToUtf8(units);
        }
        // A conversion error also answers a negative number, so growth must end. Sizes go from
        // 1024 by fours to 16777216, eight tries in all.
        if (buffer.size() >= (1u << 24)) return std::string();   // a format that never fits
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace

cLog::cLog(const String& init_file_name, Bool truncate) : m_fileName(init_file_name + ".log") {
    guard("cLog::cLog(const String &init_file_name, Bool truncate)", [&] {
        // The name is kept in code page 1252, but the file is opened by its UTF-8 form.
        const std::string path = Platform::cp1252ToUtf8(m_fileName);
        std::FILE* f = std::fopen(path.c_str(), truncate ? "wb" : "ab");
        if (!f) cannotOpen(m_fileName);
        const Platform::sDateTime now = Platform::clock().localDateTime();
        std::fprintf(f, "\n%02d/%02d/%02d - %02d:%02d:%02d --------------------------------------------------------\n",
                     now.month, now.day, now.year % 100, now.hour, now.minute, now.second);
        std::fclose(f);
    });
}

void cLog::writeLine(const std::string& utf8Message) {
    const std::string path = Platform::cp1252ToUtf8(m_fileName);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) cannotOpen(m_fileName);
    const Platform::sDateTime now = Platform::clock().localDateTime();
    // Taken after the file has opened, so a failed open uses up no number.
    const UInt counter = g_lineCounter++;
    std::fprintf(f, "[%d:%d:%d-%u]\t", now.hour, now.minute, now.second, counter);
    // Written by length, so percent signs and zero bytes in the message go out unchanged.
    std::fwrite(utf8Message.data(), 1, utf8Message.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

void cLog::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message;
    // va_end must run even when formatting throws, for example when memory runs out.
    try {
        message = formatNarrow(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    guard("void cLog::printf(const char *format, ...)", [&] { writeLine(Platform::cp1252ToUtf8(message)); });
}

void cLog::printf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message;
    try {
        message = formatWide(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    // formatWide already answers UTF-8; converting again would garble characters outside ASCII.
    guard("void cLog::printf(const wchar_t *format, ...)", [&] { writeLine(message); });
}

} // namespace Engine
