// Log files and the fatal-error path.
#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "platform/headless/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::cTempDir;
using TestSupport::readFile;

namespace {

// The tests fix the headless clock, write through cLog or fatalError() and compare the file on
// disk with this header and the lines below it. Relative log names land in the directory that each
// cTempDir provides. The fatal-error cases that need a fresh process run in a death-test child,
// because the "error" log and the line counter live as long as the process. The last test stays in
// this process and installs its own message loop and callback.
const char* kHeader = "\n12/24/09 - 18:03:11 --------------------------------------------------------\n";

class cLogs : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        // Single-digit fields matter later: the header pads its minutes, while a line's prefix
        // does not, so 9:05:07 is written as 9:5:7.
        Platform::Headless::clock().m_dateTime = {2009, 12, 24, 18, 3, 11};
    }
};

} // namespace

TEST_F(cLogs, headerAndLinesAsSpecified) {
    cTempDir dir(true);
    {
        cLog log("game", false);
        EXPECT_EQ(readFile(dir.path() / "game.log"), kHeader);
        Platform::Headless::clock().m_dateTime = {2009, 12, 24, 9, 5, 7};
        log.printf("%s and %d", "two\nlines", 3);
        // The wide overload goes to the same file, where é is expected as the two UTF-8 bytes C3
        // A9.
        log.printf(L"wide %ls %d", L"caf\u00e9", 4);
        const std::string text = readFile(dir.path() / "game.log");
        // The counter is shared by the whole process, so it is read from the line, not assumed.
        const auto first = text.find("[9:5:7-");
        ASSERT_NE(first, std::string::npos) << text;
        const auto close = text.find("]\t", first);
        // The prefix "[9:5:7-" is 7 characters long, so the counter's digits start at first + 7
        // and end before the closing bracket. The second line must then carry counter + 1.
        const unsigned counter = static_cast<unsigned>(std::stoul(text.substr(first + 7, close - first - 7)));
        EXPECT_EQ(text.substr(std::string(kHeader).size()),
                  "[9:5:7-" + std::to_string(counter) + "]\ttwo\nlines and 3\n[9:5:7-" + std::to_string(counter + 1) + "]\twide caf\xC3\xA9 4\n");
    }
    // Without truncation a second opening appends a new header; with it the file starts over.
    Platform::Headless::clock().m_dateTime = {2009, 12, 24, 18, 3, 11};
    cLog again("game", false);
    // The search starts at position 1 to pass over the header at 0, so a hit proves there is a
    // second one.
    EXPECT_NE(readFile(dir.path() / "game.log").find(kHeader, 1), std::string::npos);
    cLog fresh("game", true);
    EXPECT_EQ(readFile(dir.path() / "game.log"), kHeader);
}

TEST_F(cLogs, longMessagesAreWrittenWhole) {
    cTempDir dir(true);
    cLog log("long", true);
    const std::string message(5000, 'm');
    log.printf("%s", message.c_str());
    EXPECT_NE(readFile(dir.path() / "long.log").find(message + "\n"), std::string::npos);
}

TEST_F(cLogs, aLogThatCannotBeOpenedThrowsItsMessage) {
    cTempDir dir(true);
    try {
        cLog log("no/such/dir/x", false);
        FAIL() << "nothing thrown";
    } catch (const cString& e) {
        // The message ends in a line break and the guard adds another before the constructor's
        // signature, hence the blank line between them.
        EXPECT_EQ(e, "Unable to open [no/such/dir/x.log] log file.\n\ncLog::cLog(const String &init_file_name, Bool truncate)");
    }
}

TEST_F(cLogs, theRegistryHeadsALogOnce) {
    cTempDir dir(true);
    iLog* a = logManager()->getLog("twice", true);
    // The second request returns the log already registered, so nothing is opened again and no
    // second header is added, although truncation is off.
    iLog* b = logManager()->getLog("twice", false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(readFile(dir.path() / "twice.log"), kHeader);
}

namespace {

// Run in a death-test child, a fresh process: the "error" log and the line counter start as they
// do when the game starts. Each exits 0 when everything held.
void fatalErrorInFreshProcess() {
    cTempDir dir(true);
    Platform::Headless::reset();
    Platform::Headless::clock().m_dateTime = {2009, 12, 24, 18, 3, 11};
    fatalError("X\nvoid P()");
    const std::string expected = std::string(kHeader) + "[18:3:11-0]\tX\nvoid P()\n";
    const bool logOk = readFile(dir.path() / "error.log") == expected;
    // With no message loop set, nothing takes the quit out of the queue, so it can still be seen
    // after fatalError() returns.
    const bool quitPosted = Platform::Headless::windows().m_queue.isQuitPosted();
    std::exit(logOk && quitPosted ? 0 : 1);
}

void fatalErrorWithoutWritableLog() {
    cTempDir dir(true);
    std::filesystem::create_directory(dir.path() / "error.log");   // a directory: cannot be opened
    fatalError("the trace");
    std::exit(Platform::Headless::windows().m_queue.isQuitPosted() ? 0 : 1);
}

} // namespace

TEST(FatalErrorDeathTest, writesTheErrorLogAndPostsQuitWithoutALoop) {
    // The threadsafe style runs the test binary anew for the child instead of only forking, which
    // gives the counter its start at 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(fatalErrorInFreshProcess(), ::testing::ExitedWithCode(0), "");
}

TEST(FatalErrorDeathTest, withoutAWritableLogTheTraceGoesToStandardError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is matched against the child's standard error, which is where the trace
    // must appear.
    EXPECT_EXIT(fatalErrorWithoutWritableLog(), ::testing::ExitedWithCode(0), "the trace");
}

namespace {
int g_loopRuns = 0;
int g_callbackRuns = 0;
} // namespace

TEST(FatalError, drainsTheEnginesLoopAndCallsTheCallback) {
    cTempDir dir(true);
    Platform::Headless::reset();
    // Polls until the queue is empty and counts quit events, so a result of 1 shows that the quit
    // was posted before the loop ran, and once only.
    setMessageLoop([] {
        Platform::sEvent e;
        while (Platform::windows().pollEvent(e)) {
            if (e.type == Platform::eEventType::Quit) ++g_loopRuns;
        }
    });
    setFatalErrorCallback([] { ++g_callbackRuns; });
    fatalError("trace");
    // Loop and callback are process-wide; they are taken out so that later tests do not run them.
    setMessageLoop(nullptr);
    setFatalErrorCallback(nullptr);
    EXPECT_EQ(g_loopRuns, 1);
    EXPECT_EQ(g_callbackRuns, 1);
}
