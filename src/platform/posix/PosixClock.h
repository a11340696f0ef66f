// The real clock: CLOCK_MONOTONIC milliseconds, nanosleep and the local time zone.
#pragma once

#include "platform/iClock.h"

namespace Platform {

class cPosixClock : public iClock {
public:
    UInt milliseconds() override;
    void sleep(UInt ms) override;
    sDateTime localDateTime() override;
};

} // namespace Platform
