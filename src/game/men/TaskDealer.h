// cTaskDealer: the holder of one current task (a walk, a wait, a work step) of a man or a ship. It
// owns the task: a new one replaces and deletes the old, and the holder's end deletes the last.
#pragma once

#include "engine/core/Types.h"

class cTaskDealer {
public:
    class cTask {
    public:
        // Type 0.
        cTask() = default;
        cTask(const cTask&) = delete;
        cTask& operator=(const cTask&) = delete;
        virtual ~cTask() = default;
        // Once, when the task becomes current.
        virtual void onStart() {}
        // One frame of work; true when the task has finished.
        virtual Bool onProcess() { return true; }
        // Once, after the task finished.
        virtual void onEnd() {}

        Int getType() const { return m_type; }

    protected:
        // Walks and road work say what they are through it.
        Int m_type = 0;
    };

    cTaskDealer() = default;
    cTaskDealer(const cTaskDealer&) = delete;
    cTaskDealer& operator=(const cTaskDealer&) = delete;
    virtual ~cTaskDealer();

    // The current task deleted (without its end), the new one stored and started; none leaves the
    // holder idle.
    void setTask(cTask* _task);
    // One frame of the current task; a finished task is forgotten, ended and deleted, in that
    // order, so that its end may give the holder the next task.
    void process();
    cTask* getTask() const { return m_task; }

private:
    cTask* m_task = nullptr;
};
