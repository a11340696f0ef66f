// Text encodings where narrow and wide text meet each other and the operating system: the
// Windows-1252 code page of narrow text, UTF-8 for the operating system, UTF-16 for wide text.
#pragma once

#include "platform/Types.h"

namespace Platform {

// The byte that Windows-1252 uses for a code point, or -1 when the code page cannot show it.
int cp1252FromCodePoint(char32_t cp);
// The code point of a Windows-1252 byte (its five undefined bytes map to the C1 control of that value).
char32_t cp1252ToCodePoint(unsigned char byte);

// Whole-text conversion of UTF-16 through Windows-1252: every code point the code page lacks
// (a surrogate pair counts as one) becomes '?'.
String utf16ToCp1252(const WString& text);

// Narrow text (Windows-1252) to and from UTF-8, for file names and message boxes. Bytes of UTF-8
// that do not decode, and code points Windows-1252 lacks, become '?'.
std::string cp1252ToUtf8(const String& text);
String utf8ToCp1252(const std::string& utf8);

// UTF-16 to and from UTF-8. Unpaired surrogates and undecodable bytes become U+FFFD.
std::string utf16ToUtf8(const WString& text);
WString utf8ToUtf16(const std::string& utf8);

} // namespace Platform
