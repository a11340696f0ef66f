// The binary archive of save states: one sequence of operator<< calls both saves and loads, as the
// archive's mode says. Values travel as their little-endian bytes, without tags or padding.
#pragma once

#include "engine/core/Types.h"

namespace Engine {

class iArch {
public:
    enum eMode : UInt { MODE_LOADING = 1, MODE_STORING = 2, MODE_4 = 4 };

    virtual ~iArch() = default;
    virtual void transfer(void* data, UInt bytes);
    virtual void reserved1(UInt, UInt) {}
    virtual UInt getPosition();    // 0xFFFFFFFF: no position
    virtual UInt getSize();        // 0xFFFFFFFF: no size
    virtual Bool atEnd();
    virtual void setPosition(UInt position);
    virtual void reserved2(UInt) {}
    virtual void reserved3() {}
    virtual Bool isMode4() { return (m_mode & MODE_4) != 0; }

    // How many bytes a load can still take; the string operators check stored lengths against it
    // before they allocate. Unknown (the largest value) for an archive without a size.
    virtual unsigned long long bytesLeft() { return ~0ull; }

    Bool isLoading() const { return (m_mode & MODE_LOADING) != 0; }
    Bool isStoring() const { return (m_mode & MODE_STORING) != 0; }

protected:
    UInt m_mode = 0;
};

iArch& operator<<(iArch& ar, unsigned char& value);
iArch& operator<<(iArch& ar, char& value);
iArch& operator<<(iArch& ar, unsigned short& value);
iArch& operator<<(iArch& ar, short& value);
iArch& operator<<(iArch& ar, UInt& value);
iArch& operator<<(iArch& ar, Int& value);
iArch& operator<<(iArch& ar, Float& value);
iArch& operator<<(iArch& ar, Double& value);
iArch& operator<<(iArch& ar, unsigned long long& value);
iArch& operator<<(iArch& ar, LongLong& value);
// Zero-terminated texts move their current characters only: no length, no terminator.
iArch& operator<<(iArch& ar, char* text);
iArch& operator<<(iArch& ar, char16_t* text);
// An Int length (bytes, or UTF-16 units), then the characters.
iArch& operator<<(iArch& ar, String& value);
iArch& operator<<(iArch& ar, WString& value);
iArch& operator<<(iArch& ar, Vector2& value);

} // namespace Engine
