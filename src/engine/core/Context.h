// The start-up context that the entry point fills and hands to the engine and its first services.
#pragma once

#include "platform/Types.h"

namespace Platform {
class iWindow;
}

namespace Engine {

struct sContext {
    const char* data_dir = "Data";            // name of the data directory beside the executable
    void* h_instance = nullptr;               // the module; nothing on Linux needs it
    Platform::iWindow* h_wnd = nullptr;       // a window to use; when none, the engine creates one
    Bool no_sound = false;                    // true: no sound manager is created
    Bool single_instance = true;              // true: a second start hands over to the first window and ends
};

} // namespace Engine
