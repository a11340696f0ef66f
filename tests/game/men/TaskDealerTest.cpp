// The task holder: a task replaced is deleted without its end; a finished one is forgotten, ended
// and deleted, and its end may hand the holder the next task, which starts at once; a task dropped
// from inside its own start or frame lives until that returns; a task's sound dies with it.
#include "game/men/TaskDealer.h"

#include "engine/core/Guard.h"
#include "engine/sound/Channel.h"
#include "game/services/GameSounds.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct sLog {
    std::vector<std::string> events;
};

class cLoggedTask : public cTaskDealer::cTask {
public:
    cLoggedTask(sLog& _log, std::string _name, Int _frames, cTaskDealer* _next_holder = nullptr)
        : m_log(_log), m_name(std::move(_name)), m_frames(_frames), m_nextHolder(_next_holder) {}
    ~cLoggedTask() override { m_log.events.push_back(m_name + " deleted"); }
    void onStart() override { m_log.events.push_back(m_name + " started"); }
    Bool onProcess() override { return --m_frames <= 0; }
    void onEnd() override {
        m_log.events.push_back(m_name + " ended");
        if (m_nextHolder) m_nextHolder->setTask(new cLoggedTask(m_log, m_name + "+", 1));
    }

private:
    sLog& m_log;
    std::string m_name;
    Int m_frames;
    cTaskDealer* m_nextHolder;
};

TEST(TaskDealerTest, AReplacedTaskIsDeletedWithoutItsEnd) {
    sLog log;
    {
        cTaskDealer holder;
        holder.setTask(new cLoggedTask(log, "walk", 5));
        holder.setTask(new cLoggedTask(log, "wait", 5));
        holder.setTask(nullptr);
        EXPECT_EQ(holder.getTask(), nullptr);
        holder.setTask(new cLoggedTask(log, "last", 5));
    }
    EXPECT_EQ(log.events,
        (std::vector<std::string>{
            "walk started", "walk deleted", "wait started", "wait deleted", "last started", "last deleted"}));
}

TEST(TaskDealerTest, AFinishedTasksEndMayGiveTheNextTaskWhichStartsBeforeTheOldOneIsDeleted) {
    sLog log;
    cTaskDealer holder;
    holder.setTask(new cLoggedTask(log, "walk", 2, &holder));
    holder.process();
    EXPECT_EQ(log.events.size(), 1u);
    holder.process();
    EXPECT_EQ(log.events, (std::vector<std::string>{"walk started", "walk ended", "walk+ started", "walk deleted"}));
    ASSERT_NE(holder.getTask(), nullptr);
    holder.process();
    EXPECT_EQ(holder.getTask(), nullptr);
    EXPECT_EQ(log.events.back(), "walk+ deleted");
}

} // namespace

// ---- the holder's cases, one table ----------------------------------------------------------------

namespace {

// A task that does, in the operation asked for, what the case says to its holder, and writes every
// step and its deletion to the log.
struct sScript {
    enum eWhere { NOWHERE, IN_START, IN_PROCESS };
    enum eWhat { NOTHING, REPLACE_SELF, CLEAR_HOLDER, THROW };
    eWhere where = NOWHERE;
    eWhat what = NOTHING;
    Int frames = 1;
};

class cScriptedTask : public cTaskDealer::cTask {
public:
    cScriptedTask(sLog& _log, cTaskDealer& _holder, sScript _script)
        : m_log(_log), m_holder(_holder), m_script(_script) {}
    ~cScriptedTask() override { m_log.events.push_back("deleted"); }
    void onStart() override {
        m_log.events.push_back("started");
        if (m_script.where == sScript::IN_START) act();
        m_log.events.push_back("start returned");
    }
    Bool onProcess() override {
        m_log.events.push_back("frame");
        if (m_script.where == sScript::IN_PROCESS) act();
        // Read after the holder may have dropped the task: it must still be whole here.
        const Bool done = --m_script.frames <= 0;
        m_log.events.push_back("frame returned");
        return done;
    }
    void onEnd() override { m_log.events.push_back("ended"); }

private:
    void act() {
        if (m_script.what == sScript::REPLACE_SELF) m_holder.setTask(new cLoggedTask(m_log, "next", 3));
        if (m_script.what == sScript::CLEAR_HOLDER) m_holder.setTask(nullptr);
        if (m_script.what == sScript::THROW) throw "the task failed";
    }

    sLog& m_log;
    cTaskDealer& m_holder;
    sScript m_script;
};

TEST(TaskDealerTest, EachWayATaskEndsIsEndedAndDeletedOnceInItsOrder) {
    using E = std::vector<std::string>;
    struct sCase {
        const char* name;
        sScript script;
        // Frames run; then whether the holder is idle, and the log.
        Int frames;
        Bool idle;
        E events;
    };
    const sCase cases[] = {
        {"finished in its first frame: ended and deleted in that frame", {sScript::NOWHERE, sScript::NOTHING, 1}, 1,
            true, {"started", "start returned", "frame", "frame returned", "ended", "deleted"}},
        {"replaced from inside its start: deleted after it, not ended", {sScript::IN_START, sScript::REPLACE_SELF}, 0,
            false, {"started", "next started", "start returned", "deleted"}},
        {"cleared from inside its start", {sScript::IN_START, sScript::CLEAR_HOLDER}, 0, true,
            {"started", "start returned", "deleted"}},
        {"replaced from inside its frame: deleted after it, not ended, whatever it answers",
            {sScript::IN_PROCESS, sScript::REPLACE_SELF, 1}, 1, false,
            {"started", "start returned", "frame", "next started", "frame returned", "deleted"}},
        {"cleared from inside its frame", {sScript::IN_PROCESS, sScript::CLEAR_HOLDER, 5}, 2, true,
            {"started", "start returned", "frame", "frame returned", "deleted"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sLog log;
        {
            cTaskDealer holder;
            holder.setTask(new cScriptedTask(log, holder, c.script));
            for (Int f = 0; f < c.frames; ++f) holder.process();
            EXPECT_EQ(holder.getTask() == nullptr, c.idle);
            EXPECT_EQ(log.events, c.events);
            log.events.clear();
        }
        // What the holder still held is deleted with it, once.
        EXPECT_EQ(log.events, c.idle ? E{} : E{"next deleted"});
    }
}

TEST(TaskDealerTest, NoneOnAnIdleHolderDoesNothingAndOnABusyOneDeletesWithoutTheEnd) {
    sLog log;
    cTaskDealer holder;
    holder.setTask(nullptr);
    EXPECT_EQ(holder.getTask(), nullptr);
    holder.process();
    holder.setTask(new cLoggedTask(log, "walk", 5));
    holder.setTask(nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"walk started", "walk deleted"}));
    // A plain task has finished at its first frame.
    holder.setTask(new cTaskDealer::cTask());
    holder.process();
    EXPECT_EQ(holder.getTask(), nullptr);
}

TEST(TaskDealerTest, AFailingFrameReachesTheTopWithTheHolderInTheTraceAndTheHolderWhole) {
    sLog log;
    cTaskDealer holder;
    auto* task = new cScriptedTask(log, holder, {sScript::IN_PROCESS, sScript::THROW, 2});
    holder.setTask(task);
    std::string trace;
    try {
        holder.process();
    } catch (const std::string& _text) {
        trace = _text;
    }
    Engine::callStack().clear();
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "the task failed");
    EXPECT_NE(trace.find("void cTaskDealer::process()"), std::string::npos) << trace;
    // The task is still the holder's, and runs on.
    EXPECT_EQ(holder.getTask(), task);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started", "start returned", "frame"}));
}

// ---- the task's sound -------------------------------------------------------------------------------

class TaskSoundTest : public TestSupport::cLevelFixture {};

TEST_F(TaskSoundTest, ATaskStopsTheSoundItHoldsWhenDeletedOrEndedAndOneWithoutRunsAsWell) {
    const std::size_t before = playing();
    {
        cTaskDealer holder;
        // Deleted by its replacement.
        auto* task = new cTaskDealer::cTask();
        task->setSoundChannel(cGameSounds::instance()->play("build_road"));
        ASSERT_NE(task->getSoundChannel(), nullptr);
        holder.setTask(task);
        EXPECT_EQ(playing(), before + 1);
        holder.setTask(nullptr);
        EXPECT_EQ(playing(), before);
        // Ended: the base end stops it.
        auto* ended = new cTaskDealer::cTask();
        ended->setSoundChannel(cGameSounds::instance()->play("build_road"));
        holder.setTask(ended);
        EXPECT_EQ(playing(), before + 1);
        holder.process();
        EXPECT_EQ(playing(), before);
        // No channel: an unknown id gives none, and the task runs as any other.
        auto* silent = new cTaskDealer::cTask();
        silent->setSoundChannel(cGameSounds::instance()->play("no such sound"));
        EXPECT_EQ(silent->getSoundChannel(), nullptr);
        holder.setTask(silent);
        holder.process();
        EXPECT_EQ(holder.getTask(), nullptr);
        // Held by the holder when it goes.
        auto* last = new cTaskDealer::cTask();
        last->setSoundChannel(cGameSounds::instance()->play("build_road"));
        holder.setTask(last);
    }
    EXPECT_EQ(playing(), before);
    EXPECT_EQ(Engine::cChannel::getLiveCount(), 0u);
}

} // namespace
