// cTaskDealer: the holder of one current task (a walk, a wait, a work step) of a man or a ship. It
// owns the task: a new one replaces and deletes the old, and the holder's end deletes the last. A
// task dropped from inside one of its own operations lives until that operation has returned.
#pragma once

#include "engine/core/Types.h"

#include <memory>

namespace Engine {
class cChannel;
}

class cTaskDealer {
public:
    class cTask {
    public:
        // The kinds of task that other code tells apart by their type.
        static constexpr Int TASK_OTHER = 0;
        static constexpr Int TASK_FRIEND_WALK = 1;
        static constexpr Int TASK_ENEMY_WALK = 2;
        static constexpr Int TASK_ENEMY_DESTROY_ROAD = 3;
        static constexpr Int TASK_BUILD_ROAD = 4;

        // No sound, type 0.
        cTask();
        cTask(const cTask&) = delete;
        cTask& operator=(const cTask&) = delete;
        // Deletes the sound channel, which stops the sound.
        virtual ~cTask();
        // Once, when the task becomes current.
        virtual void onStart() {}
        // One frame of work; true when the task has finished. The base has finished at once.
        virtual Bool onProcess() { return true; }
        // Once, after the task finished: the base deletes the sound channel.
        virtual void onEnd();

        Int getType() const { return m_type; }
        // The channel of the sound the task plays while it runs; the task owns it. None: silent.
        Engine::cChannel* getSoundChannel() const { return m_soundChannel.get(); }
        void setSoundChannel(Engine::cChannel* _channel);

    protected:
        // The sound, owned; deleted with the task or at its end.
        std::unique_ptr<Engine::cChannel> m_soundChannel;
        // The task's kind (the TASK_ constants); set by the constructors of the kinds listed there.
        Int m_type = TASK_OTHER;

    private:
        friend class cTaskDealer;
        // How many of the task's own operations run now, and whether its holder dropped it
        // meanwhile: it is then deleted when the outermost of them returns.
        Int m_running = 0;
        Bool m_dropped = false;
    };

    cTaskDealer() = default;
    cTaskDealer(const cTaskDealer&) = delete;
    cTaskDealer& operator=(const cTaskDealer&) = delete;
    virtual ~cTaskDealer();

    // The current task deleted (without its end), the new one stored and started; none leaves the
    // holder idle. A current task that is running one of its own operations (this call comes from
    // inside its onStart or onProcess) is deleted once that operation returns, still without its end.
    void setTask(cTask* _task);
    // One frame of the current task; a finished task is forgotten, ended and deleted, in that
    // order, so that its end may give the holder the next task. A task dropped from inside its own
    // onProcess is deleted after it returns and is not ended.
    void process();
    cTask* getTask() const { return m_task; }

private:
    // Runs one of the task's own operations; a task that was dropped meanwhile is deleted as soon
    // as no operation of it runs any more. Answers whether it was dropped.
    template <class F>
    static Bool runTask(cTask* _task, F _operation);

    cTask* m_task = nullptr;
};
