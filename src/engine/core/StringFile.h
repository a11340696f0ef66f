// Strings between memory and open files: raw and length-prefixed narrow and wide strings, whole-file
// reads, the UTF-16 XML text file writer, and texts prepared for XML.
#pragma once

#include "engine/core/iFile.h"

#include <vector>

namespace Engine {

// Raw strings: count bytes, or count UTF-16LE units (2 × count bytes); each answers the byte count
// the file delivered or took.
ULong writeStringAsRaw(iFile* file, const char* data, ULong length);
ULong readStringAsRaw(iFile* file, char* data, ULong length);
ULong writeWStringAsRaw(iFile* file, const char16_t* data, ULong length);
ULong readWStringAsRaw(iFile* file, char16_t* data, ULong length);

// Length-prefixed strings: a 32-bit little-endian length (bytes for narrow, units for wide), then
// the characters, no terminator. The readers answer 4 plus the bytes of characters read. A length
// that nothing follows reads as 0 (a narrow target then keeps its text, a wide one is emptied); a
// length that runs past the end of the file, or a cut-off length, throws before anything is
// allocated. A wide string ends at its first zero unit.
void writeStringAsPascal(iFile* file, const String& data);
ULong readStringAsPascal(iFile* file, String& data);
void writeWStringAsPascal(iFile* file, const WString& data);
ULong readWStringAsPascal(iFile* file, WString& data);

// The bytes the file has from its current position to its end.
UInt bytesLeft(iFile* file);

// The whole file from its start. The buffer grows with what the file delivers, so a size that
// claims more than the file holds costs no memory; a count that differs from the size throws
// "Can't read file \"name\".".
std::vector<char> readWholeFile(iFile* file, const String& name);

// Writes a UTF-16 XML text file (the mark FF FE, then the units in UTF-16LE) through the file
// manager's safe writer, into the shared directory; the old file stays whole on any error. The
// caller puts the XML declaration naming "UTF-16" into the text.
void writeWStringAsXml(const String& filename, const WString& data);

// The text with every character that an XML document cannot hold, written or as a reference,
// replaced by U+FFFD: the controls but tab, line feed and carriage return, U+FFFE, U+FFFF and a
// surrogate without its pair. What it gives back is given back unchanged.
WString xmlHoldable(const WString& _text);
// The text for an attribute value or character data: xmlHoldable's, with & ' > < " replaced by
// their entities and tab, line feed and carriage return by character references, so that it reads
// back as xmlHoldable gives it. Every writer of an XML text passes its values through here.
WString xmlEscape(const WString& _text);
// Replaces every occurrence of what (never empty) by with, searching on after each insertion.
void replaceAll(WString& text, const WString& what, const WString& with);
// Whole seconds as minutes ":" seconds, each with a leading "0" below 10 ("01:05"); negative
// seconds count as 0 and values beyond 4294967295 as that.
WString timeToString(Float seconds);

// UTF-16LE bytes of the units.
std::string toUtf16LeBytes(const WString& text);

} // namespace Engine
