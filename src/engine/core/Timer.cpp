// The frame clock over the platform's millisecond counter.
#include "engine/core/Timer.h"

#include "engine/core/Guard.h"
#include "platform/Platform.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Engine {

cTimer::cTimer(Int clockMode, const fReadConstant& readConstant) {
    guard("cTimer::cTimer(Int clockMode, const fReadConstant &readConstant)", [&] {
        if (clockMode != CLOCK_MILLISECONDS) throw "Unknown clock mode.";
        if (readConstant) {
            readConstant("Time", "MinFps", m_minFps);
            readConstant("Time", "MaxFps", m_maxFps);
        }
        m_maxFrameTime = 1.0f / m_minFps;
        m_minFrameTime = 1.0f / m_maxFps;
        // The platform counter already counts whole milliseconds; no timer resolution to raise.
        m_lastReading = Platform::clock().milliseconds();
    });
}

void cTimer::step() {
    if (++m_groupFrames >= FPS_GROUP) {
        m_fps = 1.0f / (m_groupTime / static_cast<Float>(FPS_GROUP));
        m_groupFrames = 0;
        m_groupTime = 0;
    }
    Platform::iClock& clock = Platform::clock();
    UInt reading = clock.milliseconds();
    // Unsigned: a wrap of the 32-bit counter still gives the true difference.
    UInt elapsed = reading - m_lastReading;
    // The minimum frame time is in seconds and the difference in milliseconds, so with the default
    // MaxFps this waits only when no millisecond has passed: one short sleep, not a frame-rate cap.
    if (static_cast<Float>(elapsed) < m_minFrameTime) {
        clock.sleep(1);
        reading = clock.milliseconds();
        elapsed = reading - m_lastReading;
    }
    m_lastReading = reading;
    const Float raw = static_cast<Float>(elapsed) * 0.001f;
    m_previousTotalTime = m_totalTime;
    m_totalTime += raw;
    m_groupTime += raw;
    m_frameTime = std::min(raw, m_maxFrameTime) * m_timeScale;
    m_smoothedFrameTime = m_frameTime;
}

void cTimer::process() {
    guard("void cTimer::process()", [&] {
        step();
        if (m_resetPending) {
            m_resetPending = false;
            m_frameTime = 0;
            m_smoothedFrameTime = 0;
        }
    });
}

void cTimer::reset() {
    guard("void cTimer::reset()", [&] {
        step();
        m_frameTime = 0;
        m_smoothedFrameTime = 0;
        m_resetPending = true;
    });
}

Float cTimer::getFrameTime() {
    return m_smoothedFrameTime > 0 ? m_smoothedFrameTime : m_frameTime;
}

Float cTimer::getRealFrameTime() {
    return m_frameTime / m_timeScale;
}

void cTimer::setMinFps(Float fps) {
    m_minFps = fps;
    m_maxFrameTime = 1.0f / fps;
}

Double cTimer::getCPUTime() {
    if (m_counterFrequency <= 0) return 0;
    return static_cast<Double>(queryCPUCounter()) / m_counterFrequency;
}

unsigned long long cTimer::queryCPUCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

void sleepMilliseconds(UInt _ms) { Platform::clock().sleep(_ms); }

} // namespace Engine
