// A clock whose every frame lasts one fixed step, until the test sets another: the frame driver's
// timer for tests that count frames, not milliseconds.
#pragma once

#include "engine/core/Timer.h"

namespace TestSupport {

class cStepTimer : public Engine::cTimer {
public:
    explicit cStepTimer(Float _step) : cTimer(CLOCK_MILLISECONDS), m_step(_step) {}
    void process() override {}
    Float getFrameTime() override { return m_step; }
    Float getRealFrameTime() override { return m_step; }
    void setStep(Float _step) { m_step = _step; }

private:
    Float m_step;
};

} // namespace TestSupport
