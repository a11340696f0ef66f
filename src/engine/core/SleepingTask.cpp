// One-shot timers counted in frame time steps.
#include "engine/core/SleepingTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"

namespace Engine {

namespace {
// Counts one-shot timers forward by frame time: the constructor enters a task in the shared set,
// process adds the step and calls back, and only the destructor takes the task out again.
LongLong g_nextSerial = 1;
} // namespace

cSleepingTask::TASK_SET& cSleepingTask::getTasks() {
    static TASK_SET tasks;
    return tasks;
}

cSleepingTask::cSleepingTask(Float _delay, fCallback _callback, void* _data)
    : m_serial(g_nextSerial++), m_delay(_delay), m_callback(_callback), m_data(_data) {
    getTasks()[m_serial] = this;
}

cSleepingTask::~cSleepingTask() { getTasks().erase(m_serial); }

Bool cSleepingTask::process() {
    return guard("Bool cSleepingTask::process()", [&] {
        if (cTimer* timer = cTimer::instance()) m_elapsed += timer->getFrameTime();
        // With a delay of 0.5 and steps of 0.2 the sums are 0.2, 0.4 and 0.6, so the third call
        // fires.
        if (m_elapsed < m_delay) return false;
        if (m_callback) m_callback(m_data);
        return true;
    });
}

} // namespace Engine
