// The level's trace channel: the men's, tasks' and goals' trace lines reach a log attached to the
// level, and without one nothing is written and nothing is formatted.
#include "game/level/TacticMap.h"

#include "engine/core/Log.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "support/TestGoal.h"
#include "support/TinyLevel.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class cRecordingLog : public Engine::iLog {
public:
    void printf(const char* _format, ...) override {
        char line[1024];
        va_list args;
        va_start(args, _format);
        std::vsnprintf(line, sizeof line, _format, args);
        va_end(args);
        lines.emplace_back(line);
    }
    void printf(const wchar_t*, ...) override { lines.emplace_back("<wide>"); }

    std::vector<std::string> lines;
};

// An argument that counts how often it is written.
struct sCounted {
    Int* writes;
};
String toString(const sCounted& _counted) {
    ++*_counted.writes;
    return "counted";
}

class TraceChannelTest : public TestSupport::cTinyLevel {};

TEST_F(TraceChannelTest, AnAttachedLogGetsTheLinesAndWithoutOneNothingIsWrittenOrFormatted) {
    point("a", Vector2(200, 300));
    enter();
    Int writes = 0;
    cRecordingLog log;

    m_map->trace("alone {}", sCounted{&writes});
    cFriendMan* man = this->man("first", "a");
    EXPECT_EQ(writes, 0);

    m_map->setTraceLog(&log);
    m_map->trace("cMan::walkTo(): path was not found, man's point = {}, dst point = {}, {}", 3, -1, sCounted{&writes});
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "cMan::walkTo(): path was not found, man's point = 3, dst point = -1, counted");
    // A man's own lines, with his address; a goal taken and let go.
    auto* goal = new TestSupport::cTestGoal();
    man->setGlobalGoal(goal);
    man->setGlobalGoal(nullptr);
    ASSERT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(log.lines[1], Engine::format("cFriendMan::setGlobalGoal(): man = {}", man));
    EXPECT_EQ(log.lines[2], Engine::format("cFriendMan::setGlobalGoal(): goal address = {}", goal));
    EXPECT_EQ(log.lines[3], "cFriendMan::setGlobalGoal(): man goes in busy list");
    EXPECT_EQ(log.lines[6], "cFriendMan::setGlobalGoal(): man goes in free list");
    // A text with a percent sign passes as it is, never as a format.
    m_map->trace("{}", "100% %s %n");
    EXPECT_EQ(log.lines.back(), "100% %s %n");

    m_map->setTraceLog(nullptr);
    m_map->trace("alone {}", sCounted{&writes});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(log.lines.size(), 8u);
}

} // namespace
