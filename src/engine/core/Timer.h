// The engine's clock: once per frame it measures the time since the previous frame on the platform's
// millisecond counter, bounds and scales it, and publishes it as the frame's time step.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

#include <functional>

namespace Engine {

class cTimer : public cSingleton<cTimer> {
public:
    // The one clock mode: the platform's millisecond counter.
    static constexpr Int CLOCK_MILLISECONDS = 2;

    // Reads one Float tuning value by section and key into value, leaving it unchanged when the key
    // is missing or empty. The engine passes a reader over the constants store; without one the
    // defaults (MinFps 15, MaxFps 200) stay.
    using fReadConstant = std::function<Bool(const String& section, const String& key, Float& value)>;

    explicit cTimer(Int clockMode, const fReadConstant& readConstant = {});
    ~cTimer() override = default;

    // One step: the new frame time. After a reset the step is 0.
    virtual void process();
    // One step whose frame time is 0, and the next step's too.
    virtual void reset();
    // The step game code counts down, in seconds.
    virtual Float getFrameTime();
    // The bounded step before the time scale.
    virtual Float getRealFrameTime();
    virtual Float getTimeScale() { return m_timeScale; }
    virtual void setTimeScale(Float scale) { m_timeScale = scale; }
    virtual Float getMinFps() { return m_minFps; }
    // Also moves the upper bound of a step to 1 / fps.
    virtual void setMinFps(Float fps);
    virtual Float getSmoothedFrameTime() { return m_smoothedFrameTime; }
    // Average frame rate over the last group of frames; 0 until the first group is complete.
    virtual Float getFps() { return m_fps; }
    // The processor counter in seconds; 0 here, since only a counter-based clock knows its frequency.
    virtual Double getCPUTime();
    // The processor's time-stamp counter (0 where the processor has none we can read).
    virtual unsigned long long queryCPUCounter();
    // Sum of all raw steps since the clock was made, in seconds.
    virtual Float getTime() { return m_totalTime; }

private:
    void step();

    static constexpr UInt FPS_GROUP = 10;

    Float m_totalTime = 0;
    Float m_previousTotalTime = 0;
    Float m_frameTime = 0.004f;
    Float m_smoothedFrameTime = 0;
    UInt m_lastReading = 0;
    Bool m_resetPending = false;
    Float m_minFps = 15;
    Float m_maxFps = 200;
    Float m_maxFrameTime = 1.0f / 15;
    Float m_minFrameTime = 1.0f / 200;
    Float m_timeScale = 1.0f;
    Float m_fps = 0;
    UInt m_groupFrames = 0;
    Float m_groupTime = 0;
    Double m_counterFrequency = 0;   // counts per second; no clock mode here measures it
};

// Suspends the thread.
void sleepMilliseconds(UInt _ms);

} // namespace Engine
