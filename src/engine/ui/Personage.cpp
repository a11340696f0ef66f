// The task-driven actor.
#include "engine/ui/Personage.h"

#include "engine/core/Guard.h"

namespace Engine {

cPersonage::~cPersonage() noexcept(false) = default;

void cPersonage::setTask(cTask* _task) {
    guard("void cPersonage::setTask(cTask* _task)", [&] {
        m_task.reset(_task);
        ++m_handovers;
        if (!_task || !_task->m_start) return;
        // Taken out first: the start may hand over another task, which deletes this one.
        const cTask::fAction start = _task->m_start;
        const cTask::Argument argument = _task->m_argument;
        start(argument);
    });
}

void cPersonage::process() {
    guard("void cPersonage::process()", [&] {
        cTask* task = m_task.get();
        if (!task || !task->m_condition) return;
        const cTask::fCondition condition = task->m_condition;
        const cTask::fAction continuation = task->m_continuation;
        const cTask::Argument argument = task->m_argument;
        const LongLong handovers = m_handovers;
        if (!condition(argument)) return;
        // A condition that handed over another task has ended this one without firing it.
        if (m_handovers != handovers) return;
        m_task.reset();
        if (continuation) continuation(argument);
    });
}

} // namespace Engine
