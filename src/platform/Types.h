// Fundamental value types shared by the platform layer, the engine and the game.
#pragma once

#include <cstdint>
#include <string>

using String = std::string;        // narrow text, Windows-1252
using WString = std::u16string;    // UTF-16 code units, as the files store them

using Float = float;
using Double = double;
using Int = std::int32_t;
using UInt = std::uint32_t;
// Long and ULong are types of their own beside Int and UInt, so overloads and stored type names stay
// apart; their values are read, range-checked and written as 32-bit values.
using Long = long;
using ULong = unsigned long;
// long long rather than int64_t: on LP64 int64_t is long, which would make LongLong the same type as Long.
using LongLong = long long;
using UInt16 = std::uint16_t;
using Bool = bool;

static_assert(sizeof(Float) == 4 && sizeof(Double) == 8, "IEEE single and double expected");
static_assert(sizeof(LongLong) == 8, "64-bit LongLong expected");
