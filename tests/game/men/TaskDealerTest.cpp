// The task holder: a task replaced is deleted without its end; a finished one is forgotten, ended
// and deleted, and its end may hand the holder the next task, which starts at once.
#include "game/men/TaskDealer.h"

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
