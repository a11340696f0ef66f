// Termination signals as the close request: SIGTERM, SIGINT and SIGHUP (a logout, a shutdown,
// Ctrl+C in the terminal) only set a flag that the event pump turns into the same close event as
// the window's close button, so the game leaves its loop and saves as at any exit. A second one
// ends the process at once, as the signal would have without the handler. SIGPIPE is ignored.
#pragma once

#include "platform/Types.h"

namespace Platform {

// Installs the handlers, except for a signal that the process was started ignoring (nohup, a
// background job of a script), which stays ignored; calling it again changes nothing.
void watchTerminationSignals();
// True once for each close request a signal made since the last call.
Bool takeTerminationRequest();

} // namespace Platform
