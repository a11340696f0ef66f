// The task-driven actor: one table of scripted cases, and the argument kept at full pointer width.
#include "engine/ui/Personage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Task = cPersonage::cTask;

std::vector<std::string> g_log;
// The callbacks receive only the task's argument, so chain reaches the personage through this
// pointer. It is set for the length of one case.
cPersonage* g_personage = nullptr;
Bool g_condition = false;

void start(void*) { g_log.push_back("start"); }
void start2(void*) { g_log.push_back("start2"); }
Bool condition(void*) { return g_condition; }
void finish(void*) { g_log.push_back("finish"); }
void finish2(void*) { g_log.push_back("finish2"); }
// A continuation that hands over the next task, whose condition is false.
void chain(void*) {
    // The entry is written before setTask because setTask runs start2 at once; the other order
    // would log "start2" first. This runs inside process, which must not drop the new task once
    // the continuation returns.
    g_log.push_back("chain");
    g_personage->setTask(new Task([](void*) -> Bool { return false; }, nullptr, start2, finish2));
}

struct sCase {
    const char* name;
    // What the case does to the personage, frame by frame.
    std::function<void(cPersonage&)> script;
    // The whole log is compared, so order and repetition count as well as presence.
    std::vector<std::string> log;
    Bool pending;
};

TEST(PersonageTest, Cases) {
    const std::vector<sCase> cases {
        {"without a condition the task stays pending and never finishes",
         [](cPersonage& p) {
             // A null condition does not count as true: five frames with g_condition set must
             // neither finish the task nor start it again.
             p.setTask(new Task(nullptr, nullptr, start, finish));
             g_condition = true;
             for (int k = 0; k < 5; ++k) p.process();
         },
         {"start"}, true},
        {"start runs inside setTask, the continuation at the first process that finds the condition true",
         [](cPersonage& p) {
             g_condition = true;
             p.setTask(new Task(condition, nullptr, start, finish));
             // This marker separates the two calls: "start" has to stand before it and "finish"
             // after it, although the condition was true from the outset. The second process shows
             // that the continuation runs once.
             g_log.push_back("set");
             p.process();
             p.process();
         },
         {"start", "set", "finish"}, false},
        {"a condition that stays false keeps the task pending",
         [](cPersonage& p) {
             p.setTask(new Task(condition, nullptr, start, finish));
             p.process();
             p.process();
         },
         {"start"}, true},
        {"a replaced task neither starts again nor finishes",
         [](cPersonage& p) {
             p.setTask(new Task(condition, nullptr, start, finish));
             p.setTask(new Task(condition, nullptr, start2, finish2));
             // Both tasks share this condition, so a first task that was still held would log
             // "finish" here.
             g_condition = true;
             p.process();
         },
         {"start", "start2", "finish2"}, false},
        {"setTask with none drops the pending task silently",
         [](cPersonage& p) {
             // A null start callback is accepted and simply logs nothing.
             p.setTask(new Task(condition, nullptr, nullptr, finish));
             p.setTask(nullptr);
             g_condition = true;
             p.process();
         },
         {}, false},
        {"a continuation that sets a new task leaves it pending",
         [](cPersonage& p) {
             g_condition = true;
             p.setTask(new Task(condition, nullptr, start, chain));
             p.process();
             // The second process meets the task set by chain, whose condition is false, so
             // "finish2" stays out and the task remains pending.
             p.process();
         },
         {"start", "chain", "start2"}, true},
        {"a task firing without continuation is dropped",
         [](cPersonage& p) {
             g_condition = true;
             // With the last two arguments left out, the firing task has nothing to call and still
             // has to be dropped.
             p.setTask(new Task(condition, nullptr));
             p.process();
             p.process();
         },
         {}, false},
    };
    for (const sCase& c : cases) {
        g_log.clear();
        // Cases leave the condition true, so it is reset before each one; otherwise the result
        // would depend on their order.
        g_condition = false;
        cPersonage personage;
        g_personage = &personage;
        c.script(personage);
        EXPECT_EQ(g_log, c.log) << c.name;
        EXPECT_EQ(personage.hasTask(), c.pending) << c.name;
        g_personage = nullptr;
    }
}

TEST(PersonageTest, APendingTaskGoesWithThePersonageAndTheArgumentKeepsItsFullWidth) {
    // Lambdas without captures can still use static locals, which lets these callbacks record
    // results and pass as plain functions.
    static void* seen = nullptr;
    static Int calls = 0;
    {
        cPersonage personage;
        personage.setTask(new Task([](void*) -> Bool { return false; }, nullptr, nullptr, [](void*) { ++calls; }));
    }
    // The personage was destroyed with its task pending, and that must not run the continuation.
    EXPECT_EQ(calls, 0);

    // The upper half is filled too, so storing the argument in 32 bits would leave 0x9ABCDEF0 and
    // fail the comparison. The pointer is only compared, never dereferenced.
    void* const wide = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456789ABCDEF0ull));
    cPersonage personage;
    personage.setTask(new Task([](void* a) -> Bool { return a != nullptr; }, wide, [](void* a) { seen = a; }, [](void* a) {
        EXPECT_EQ(a, seen);
        ++calls;
    }));
    // This holds before any process call, since start runs inside setTask.
    EXPECT_EQ(seen, wide);
    personage.process();
    // The count also proves that the comparison inside the continuation was carried out.
    EXPECT_EQ(calls, 1);
}

} // namespace
