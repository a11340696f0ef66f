// The task holder and the task base.
#include "game/men/TaskDealer.h"

#include "engine/core/Guard.h"
#include "engine/sound/Channel.h"

using namespace Engine;

// ---- the task --------------------------------------------------------------------------------------

cTaskDealer::cTask::cTask() = default;

// Defined here, where cChannel is a complete type, as the unique_ptr needs to delete it.
cTaskDealer::cTask::~cTask() = default;

void cTaskDealer::cTask::onEnd() { m_soundChannel.reset(); }

void cTaskDealer::cTask::setSoundChannel(cChannel* _channel) { m_soundChannel.reset(_channel); }

// ---- the holder ------------------------------------------------------------------------------------

cTaskDealer::~cTaskDealer() {
    cTask* task = m_task;
    m_task = nullptr;
    // A running task is only marked; runTask, still on the stack, deletes it later.
    if (task && task->m_running > 0)
        task->m_dropped = true;
    else
        delete task;
}

// Static and touching only the task, because the operation may destroy the holder itself. After a
// true answer the task must not be used.
template <class F>
Bool cTaskDealer::runTask(cTask* _task, F _operation) {
    ++_task->m_running;
    try {
        _operation();
    } catch (...) {
        if (--_task->m_running == 0 && _task->m_dropped) delete _task;
        throw;
    }
    // If process is called from inside onStart, the count goes 1, 2, 1, 0: the inner call leaves
    // the deletion to the outer one.
    if (--_task->m_running > 0) return _task->m_dropped;
    if (!_task->m_dropped) return false;
    delete _task;
    return true;
}

void cTaskDealer::setTask(cTask* _task) {
    guard("void cTaskDealer::setTask(cTask * _task)", [&] {
        cTask* old = m_task;
        m_task = nullptr;
        if (old && old->m_running > 0)
            old->m_dropped = true;
        else
            delete old;
        m_task = _task;
        if (_task) runTask(_task, [&] { _task->onStart(); });
    });
}

void cTaskDealer::process() {
    guard("void cTaskDealer::process()", [&] {
        cTask* task = m_task;
        if (!task) return;
        Bool finished = false;
        if (runTask(task, [&] { finished = task->onProcess(); })) return;
        if (!finished) return;
        // Cleared before onEnd, so that a setTask made there stores the next task without deleting
        // this one.
        m_task = nullptr;
        try {
            task->onEnd();
        } catch (...) {
            delete task;
            throw;
        }
        delete task;
    });
}
