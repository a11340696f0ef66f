// The task-driven actor: a mixin for an object that waits for something to happen and then reacts
// once. It holds at most one pending task, a condition tested by each process (which the owner
// calls from its own per-frame step) and a continuation called once when the condition holds.
#pragma once

#include "engine/core/Types.h"

#include <memory>

namespace Engine {

class cPersonage {
public:
    class cTask {
    public:
        // The functions' one argument: as a rule the object that owns the personage.
        using Argument = void*;
        using fAction = void (*)(Argument _argument);
        using fCondition = Bool (*)(Argument _argument);

        cTask(fCondition _condition, Argument _argument, fAction _start = nullptr, fAction _continuation = nullptr)
            : m_start(_start), m_condition(_condition), m_continuation(_continuation), m_argument(_argument) {}
        virtual ~cTask() = default;

        // Called once when the task is handed to the personage.
        fAction m_start;
        // Tested every frame; without one the task never fires.
        fCondition m_condition;
        // Called once when the condition holds.
        fAction m_continuation;
        Argument m_argument;
    };

    cPersonage() = default;
    cPersonage(const cPersonage&) = delete;
    cPersonage& operator=(const cPersonage&) = delete;
    // A pending task goes without any of its functions being called. Not noexcept, as a view's
    // destructor is not, so that a view can mix it in.
    virtual ~cPersonage() noexcept(false);

    // Tests the pending task's condition; when it holds, the task is dropped first and its
    // continuation then runs, so that it may hand the personage its next task.
    virtual void process();
    // Drops the pending task without calling it, takes the new one (or none) and calls its start.
    virtual void setTask(cTask* _task);

    Bool hasTask() const { return m_task != nullptr; }

private:
    std::unique_ptr<cTask> m_task;
    // Counts the tasks handed over, so a condition that replaced its own task is seen as such.
    LongLong m_handovers = 0;
};

} // namespace Engine
