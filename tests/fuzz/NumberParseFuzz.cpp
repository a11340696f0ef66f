// Fuzz target: every text-to-number reader of the string conversions over arbitrary text, narrow
// and wide. What a reader takes must be in its type's range, read the same from the narrow and the
// wide form of the text, and read back unchanged from the text its writer makes of it.
#include "engine/core/Strings.h"

#include <array>
#include <cmath>
#include <cstdint>

using namespace Engine;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Integers: the narrow and wide readers agree, and the written value reads back exactly.
template <class T>
void integer(const String& narrow, const WString& wide) {
    T a {};
    T b {};
    fromString(a, narrow);
    fromString(b, wide);
    require(a == b);
    if constexpr (std::is_same_v<T, Long>) require(a >= INT32_MIN && a <= INT32_MAX);
    if constexpr (std::is_same_v<T, ULong>) require(a <= UINT32_MAX);
    T c {};
    fromString(c, toString(a));
    require(c == a);
}

// Floats never come out infinite or NaN; a Double reads back exactly, a Float's six-digit text is
// stable once written.
template <class T>
void floating(const String& narrow, const WString& wide) {
    T a = 0;
    T b = 0;
    fromString(a, narrow);
    fromString(b, wide);
    require(std::isfinite(a) && a == b);
    T c = 0;
    fromString(c, toString(a));
    if constexpr (std::is_same_v<T, Double>) {
        require(c == a);
    } else {
        require(toString(c) == toString(a));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String narrow(reinterpret_cast<const char*>(data), size);
    // The wide readers see the same text, unit for byte; the narrow ones are given it up to its
    // first zero byte, where the widening ends.
    const WString wide = stringToWString(narrow);
    const String cut = narrow.substr(0, narrow.find('\0'));

    integer<Int>(cut, wide);
    integer<UInt>(cut, wide);
    integer<Long>(cut, wide);
    integer<ULong>(cut, wide);
    integer<LongLong>(cut, wide);
    integer<UInt16>(cut, wide);
    floating<Float>(cut, wide);
    floating<Double>(cut, wide);

    Bool flag = false;
    fromString(flag, cut);
    Bool wideFlag = false;
    fromString(wideFlag, wide);
    require(flag == wideFlag);

    Vector2 v2;
    fromString(v2, wide);
    require(std::isfinite(v2.x) && std::isfinite(v2.y));
    Vector2 v2back;
    fromString(v2back, stringToWString(toString(v2)));
    require(toString(v2back) == toString(v2));

    Vector3 v3;
    Vector3 v3wide;
    fromString(v3, cut);
    fromString(v3wide, wide);
    require(toString(v3) == toString(v3wide));
    Vector3 v3back;
    fromString(v3back, toString(v3));
    require(toString(v3back) == toString(v3));

    Rect rect {};
    fromString(rect, cut);
    std::array<Float, 4> four {};
    fromString(four, cut);
    require(rect.left == four[0] && rect.top == four[1] && rect.right == four[2] && rect.bottom == four[3]);

    std::array<Int, 2> pair {};
    std::array<Int, 2> widePair {};
    fromString(pair, cut);
    fromString(widePair, wide);
    require(pair == widePair);

    DXColor color;
    fromString(color, wide);
    DXColor back;
    fromString(back, stringToWString(toString(color)));
    require(back.pack() == color.pack());

    String word;
    fromString(word, wide);
    require(word.find_first_of(" \t\r\n\v\f") == String::npos);
    return 0;
}
