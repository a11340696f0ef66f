// The task holder.
#include "game/men/TaskDealer.h"

#include "engine/core/Guard.h"

using namespace Engine;

cTaskDealer::~cTaskDealer() { delete m_task; }

void cTaskDealer::setTask(cTask* _task) {
    guard("void cTaskDealer::setTask(cTask * _task)", [&] {
        cTask* old = m_task;
        m_task = nullptr;
        delete old;
        m_task = _task;
        if (m_task) m_task->onStart();
    });
}

void cTaskDealer::process() {
    guard("void cTaskDealer::process()", [&] {
        cTask* task = m_task;
        if (!task || !task->onProcess()) return;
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
