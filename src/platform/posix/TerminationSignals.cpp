// The handlers of the termination signals: async-signal-safe, they only touch lock-free atomics,
// or, on the second signal, put the default action back and raise the signal again.
#include "platform/posix/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace Platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int> g_signals{0}; // signals taken since the handlers were installed
std::atomic<bool> g_pending{false};
std::atomic<bool> g_installed{false};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int _signal) {
    if (g_signals.fetch_add(1) > 0) {
        // The game is already on its way out (or stuck): the second request is not a request.
        std::signal(_signal, SIG_DFL);
        std::raise(_signal);
        return;
    }
    g_pending.store(true);
}

} // namespace

void watchTerminationSignals() {
    if (g_installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the flag is read by the loop, not by the call.
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        // A signal the starter made the process ignore (nohup, a background job of a script)
        // stays ignored.
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

Bool takeTerminationRequest() { return g_pending.exchange(false); }

} // namespace Platform
