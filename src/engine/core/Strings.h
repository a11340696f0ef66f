// Conversions between narrow and wide text, and reading values of the engine's types from text.
#pragma once

#include "engine/core/Types.h"

#include <array>

namespace Engine {

// ---- conversions ------------------------------------------------------------------------------

// Units up to U+00FF become the byte of the same value; a text holding any other unit (or a zero
// unit) goes through Windows-1252 as a whole, '?' standing for what it cannot show. The result ends
// at its first zero byte.
String wstringToString(const WString& text);
// Each byte up to the first zero byte becomes the unit of the same value (ISO 8859-1).
WString stringToWString(const String& text);
WString charsToWString(const char* text);
String uintToString(UInt value);
// 'A' to 'Z' become 'a' to 'z'; every other unit stays.
WString& lowerCaseWString(WString& text);
// r, g, b from a packed 0xRRGGBB value (the top byte is ignored); a stays.
void colorFromRGB(DXColor& color, UInt rgb);
// All four channels from a packed 0xAARRGGBB value.
void colorFromARGB(DXColor& color, UInt argb);

// ---- reading values ---------------------------------------------------------------------------
// An empty text, a blank text and a text that does not read leave the value unchanged. Numbers
// use '.' whatever the locale, skip leading white space, take an optional sign and end at the first
// character that cannot continue them. Compound values take exactly one character between fields;
// a failing field keeps its old value and so do the fields after it.

Float& fromString(Float& value, const WString& text);
Float& fromString(Float& value, const String& text);
Double& fromString(Double& value, const WString& text);
Double& fromString(Double& value, const String& text);
Int& fromString(Int& value, const WString& text);
Int& fromString(Int& value, const String& text);
UInt& fromString(UInt& value, const WString& text);
UInt& fromString(UInt& value, const String& text);
Long& fromString(Long& value, const WString& text);
Long& fromString(Long& value, const String& text);
// "0x" (lower-case x) as the first two characters makes the rest hexadecimal.
ULong& fromString(ULong& value, const WString& text);
ULong& fromString(ULong& value, const String& text);
LongLong& fromString(LongLong& value, const WString& text);
LongLong& fromString(LongLong& value, const String& text);
UInt16& fromString(UInt16& value, const WString& text);
UInt16& fromString(UInt16& value, const String& text);
// An integer that must be 0 or 1.
Bool& fromString(Bool& value, const WString& text);
Bool& fromString(Bool& value, const String& text);
Vector2& fromString(Vector2& value, const WString& text);
Vector3& fromString(Vector3& value, const WString& text);
Vector3& fromString(Vector3& value, const String& text);
// Four Floats: left, top, right, bottom.
Rect& fromString(Rect& value, const String& text);
std::array<Float, 4>& fromString(std::array<Float, 4>& value, const String& text);
std::array<Int, 2>& fromString(std::array<Int, 2>& value, const WString& text);
std::array<Int, 2>& fromString(std::array<Int, 2>& value, const String& text);
// Hexadecimal, "0x" or "0X" allowed: fewer than 7 characters is RRGGBB (alpha stays), else AARRGGBB.
DXColor& fromString(DXColor& value, const WString& text);
// The first run of non-blank characters of the narrowed text.
String& fromString(String& value, const WString& text);

// ---- writing values ---------------------------------------------------------------------------
// The text forms that settings and property files store; each reads back through fromString.

String toString(Float value);      // general notation, six significant digits
String toString(Double value);     // general notation, seventeen significant digits
String toString(Int value);
String toString(UInt value);
String toString(Long value);
String toString(ULong value);
String toString(LongLong value);
String toString(UInt16 value);
String toString(Bool value);       // "1" or "0"
String toString(const Vector2& value);   // "x y"
String toString(const Vector3& value);   // "x y z"
String toString(const DXColor& value);   // "0x" and eight lower-case hexadecimal digits AARRGGBB

// ---- type names -------------------------------------------------------------------------------

template <class T> const String& typeName();
template <> const String& typeName<Float>();
template <> const String& typeName<Double>();
template <> const String& typeName<Int>();
template <> const String& typeName<UInt>();
template <> const String& typeName<Long>();
template <> const String& typeName<ULong>();
template <> const String& typeName<LongLong>();
template <> const String& typeName<DXColor>();
template <> const String& typeName<Bool>();
template <> const String& typeName<UInt16>();
template <> const String& typeName<Vector2>();
template <> const String& typeName<String>();
template <> const String& typeName<WString>();

} // namespace Engine
