// The fatal-error path and error texts.
#include "engine/core/FatalError.h"

#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {
// Carries errors to the log and the user's side. The fatal path logs the trace, posts the quit
// request, runs the registered loop and calls the registered callback, each step shielded so that
// a failure does not stop the next. Both pointers are null, and their steps skipped, until they
// are set.
fFatalErrorCallback g_callback = nullptr;
fMessageLoop g_loop = nullptr;
} // namespace

void setFatalErrorCallback(fFatalErrorCallback callback) { g_callback = callback; }
void setMessageLoop(fMessageLoop loop) { g_loop = loop; }

void fatalError(const String& trace) noexcept {
    bool logged = false;
    try {
        if (cLogManager* logs = logManager()) {
            logs->getLog("error", false)->printf("%s", trace.c_str());
            logged = true;
        }
    } catch (...) {
    }
    if (!logged) {
        const std::string text = Platform::cp1252ToUtf8(trace);
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    try {
        // Must come before the loop below, which returns when it takes a quit request.
        Platform::windows().postQuit();
    } catch (...) {
    }
    if (g_loop) {
        try {
            g_loop();
        } catch (...) {
        }
    }
    if (g_callback) {
        try {
            g_callback();
        } catch (...) {
        }
    }
}

String getLastErrorString() {
    // Read first, because later library calls may change errno.
    const int code = errno;
    if (code == 0) return String();
    char buffer[256] = {};
    const char* text = strerror_r(code, buffer, sizeof buffer);   // the GNU form: returns the text
    return text ? Platform::utf8ToCp1252(text) : String();
}

void dxErrorReport(Platform::HRESULT result, const String& call) {
    guard("\nCall Stack:", [&]() -> void {
        // Assigned, not appended: the report starts a new call stack text, dropping what an
        // earlier failure left.
        callStack() = "Direct3D function call failed\n" + call + "\n" + Platform::dxErrorName(result);
        throw cString(callStack());
    });
    throw cString(callStack());   // not reached: the guard always throws
}

} // namespace Engine
