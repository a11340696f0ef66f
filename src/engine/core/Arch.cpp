// The archive operators.
#include "engine/core/Arch.h"

#include "engine/core/Guard.h"

#include <cstring>

namespace Engine {

// Turns values into little-endian bytes and back with one set of operators. They end in transfer,
// whose direction the derived archive decides, so the order of the calls is the format for both
// saving and loading. Fixed-size values go through move; strings put an Int length first, and on
// loading checkLength compares it with bytesLeft before memory is reserved. The base archive moves
// nothing and answers 0xFFFFFFFF, meaning unknown, for position and size.
void iArch::transfer(void*, UInt) {}
UInt iArch::getPosition() { return 0xFFFFFFFFu; }
UInt iArch::getSize() { return 0xFFFFFFFFu; }
void iArch::setPosition(UInt) {}

// An archive without a position is never at its end here; one with a position but no size compares
// against 0xFFFFFFFF and so also answers false.
Bool iArch::atEnd() {
    return guard("iArch::atEnd", [&] {
        const UInt position = getPosition();
        if (position == 0xFFFFFFFFu) return false;
        return position >= getSize();
    });
}

namespace {

// Moves the object's own memory, sizeof(T) bytes, so T must be a plain value without pointers or
// padding.
template <class T>
iArch& move(iArch& ar, T& value, const char* trace) {
    guard(trace, [&] { ar.transfer(&value, sizeof(T)); });
    return ar;
}

// Checks a stored length against what the archive still holds, before anything is allocated.
void checkLength(iArch& ar, Int length, unsigned long long unitSize, const char* what) {
    if (length < 0) throw String("Damaged archive: negative ") + what + " length " + std::to_string(length) + ".";
    // Widened before multiplying: a length of 2147483647 two-byte units is 4294967294 bytes, which
    // would not fit an Int.
    const unsigned long long bytes = static_cast<unsigned long long>(length) * unitSize;
    const unsigned long long left = ar.bytesLeft();
    if (bytes > left) {
        throw String("Damaged archive: ") + what + " length " + std::to_string(length) + " exceeds the " + std::to_string(left) + " bytes left.";
    }
}

} // namespace

iArch& operator<<(iArch& ar, unsigned char& value) { return move(ar, value, "iArch::<<unsigned char"); }
iArch& operator<<(iArch& ar, char& value) { return move(ar, value, "iArch::<<char"); }
iArch& operator<<(iArch& ar, unsigned short& value) { return move(ar, value, "iArch::<<unsigned short"); }
iArch& operator<<(iArch& ar, short& value) { return move(ar, value, "iArch::<<short"); }
iArch& operator<<(iArch& ar, UInt& value) { return move(ar, value, "iArch::<<uint32"); }
iArch& operator<<(iArch& ar, Int& value) { return move(ar, value, "iArch::<<Int"); }
iArch& operator<<(iArch& ar, Float& value) { return move(ar, value, "iArch::<<float"); }
iArch& operator<<(iArch& ar, Double& value) { return move(ar, value, "iArch::<<double"); }
iArch& operator<<(iArch& ar, unsigned long long& value) { return move(ar, value, "iArch::<<uint64"); }
iArch& operator<<(iArch& ar, LongLong& value) { return move(ar, value, "iArch::<<int64"); }

// Loading fills as many characters as the text holds now, so the caller must prepare a text of the
// right length first. Null moves nothing.
iArch& operator<<(iArch& ar, char* text) {
    guard("iArch::<<char*", [&] {
        if (text) ar.transfer(text, static_cast<UInt>(std::strlen(text)));
    });
    return ar;
}

iArch& operator<<(iArch& ar, char16_t* text) {
    guard("iArch::<<wchar_t*", [&] {
        if (!text) return;
        std::size_t n = 0;
        while (text[n]) ++n;
        ar.transfer(text, static_cast<UInt>(n * 2));
    });
    return ar;
}

// "abc" is stored as the length 3 and then three bytes. On loading, the first transfer replaces
// length, and the text is resized to it before the characters arrive.
iArch& operator<<(iArch& ar, String& value) {
    guard("iArch::<<string", [&] {
        Int length = static_cast<Int>(value.size());
        ar << length;
        if (ar.isLoading()) {
            checkLength(ar, length, 1, "string");
            value.resize(static_cast<std::size_t>(length), '\0');
        }
        if (length > 0) ar.transfer(value.data(), static_cast<UInt>(length));
    });
    return ar;
}

// The length counts units, not bytes: five units are stored as the length 5 and ten bytes, hence
// the unit size of 2 in the check.
iArch& operator<<(iArch& ar, WString& value) {
    guard("iArch::<<WString", [&] {
        Int length = static_cast<Int>(value.size());
        ar << length;
        if (ar.isLoading()) {
            checkLength(ar, length, 2, "wide string");
            value.resize(static_cast<std::size_t>(length), u'\0');
        }
        // UTF-16LE units: the host is little-endian, so the bytes go as they lie in memory.
        if (length > 0) ar.transfer(value.data(), static_cast<UInt>(length) * 2u);
    });
    return ar;
}

iArch& operator<<(iArch& ar, Vector2& value) {
    guard("iArch::<<Vector2", [&] {
        ar << value.x;
        ar << value.y;
    });
    return ar;
}

// Values are copied as they lie in memory, so a big-endian host would write another format; the
// build stops there instead.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the archive's byte format is little-endian");

} // namespace Engine
