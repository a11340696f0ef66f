// The clock: a monotonic millisecond counter, a sleep, and the local date and time.
#pragma once

#include "platform/Types.h"

namespace Platform {

struct sDateTime {
    Int year = 1970;   // four digits
    Int month = 1;     // 1 to 12
    Int day = 1;       // 1 to 31
    Int hour = 0;      // 0 to 23
    Int minute = 0;
    Int second = 0;
};

class iClock {
public:
    virtual ~iClock() = default;
    // Milliseconds since an arbitrary start; a 32-bit counter that wraps, as callers expect.
    virtual UInt milliseconds() = 0;
    virtual void sleep(UInt ms) = 0;
    virtual sDateTime localDateTime() = 0;
};

} // namespace Platform
