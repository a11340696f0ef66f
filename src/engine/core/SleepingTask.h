// A one-shot timer: after its delay, counted in frame time steps, it calls its callback once.
#pragma once

#include "engine/core/Types.h"

#include <map>

namespace Engine {

class cSleepingTask {
public:
    using fCallback = void (*)(void* _data);
    // Tasks by creation serial, so that they run in the same order in every run.
    using TASK_SET = std::map<LongLong, cSleepingTask*>;

    // Joins the set of tasks that the frame driver advances.
    cSleepingTask(Float _delay, fCallback _callback, void* _data);
    ~cSleepingTask();

    cSleepingTask(const cSleepingTask&) = delete;
    cSleepingTask& operator=(const cSleepingTask&) = delete;

    // Adds the frame's time step; once the delay has passed, calls the callback and answers true.
    Bool process();

    static TASK_SET& getTasks();

private:
    LongLong m_serial;
    Float m_elapsed = 0;
    Float m_delay;
    fCallback m_callback;
    void* m_data;
};

} // namespace Engine
