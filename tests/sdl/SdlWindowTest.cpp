// The SDL window system's pump: a termination signal comes out as the close event, before the
// quit request that the engine then posts.
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace Platform;

namespace {

void signalInFreshProcess() {
    Sdl::cSdlWindowSystem windows; // the video system is not started: no display is needed
    std::raise(SIGTERM);
    sEvent e;
    const bool close = windows.pollEvent(e) && e.type == eEventType::Close;
    const bool once = !windows.pollEvent(e);
    windows.postQuit();
    const bool quit = windows.pollEvent(e) && e.type == eEventType::Quit && !windows.pollEvent(e);
    std::exit(close && once && quit ? 0 : 1);
}

} // namespace

TEST(SdlWindows, aTerminationSignalIsTheCloseEvent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(signalInFreshProcess(), ::testing::ExitedWithCode(0), "");
}
