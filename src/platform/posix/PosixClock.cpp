// Monotonic time, sleeping and local date-time.
#include "platform/posix/PosixClock.h"

#include <cerrno>
#include <ctime>

namespace Platform {

UInt cPosixClock::milliseconds() {
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so only the final cast drops high bits; 5 s and 250999999 ns
    // give 5250.
    const auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
    return static_cast<UInt>(ms);   // wraps like a 32-bit millisecond counter
}

void cPosixClock::sleep(UInt ms) {
    // Split because nanosleep rejects a nanosecond part of a full second or more: 1500 ms becomes
    // 1 s and 500000000 ns.
    timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal leaves the unslept time in ts, so the retry sleeps only the remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

sDateTime cPosixClock::localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    sDateTime d;
    // tm counts years from 1900 and months from 0.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

} // namespace Platform
