// Where the process lives and where it may write. Paths are narrow texts (Windows-1252), '/'-separated.
#pragma once

#include "platform/Types.h"

namespace Platform {

class iPaths {
public:
    virtual ~iPaths() = default;
    // The executable's full path.
    virtual String executablePath() = 0;
    // The per-user data home ($XDG_DATA_HOME, else ~/.local/share), without a trailing '/'.
    virtual String userDataHome() = 0;
    // The per-user runtime directory ($XDG_RUNTIME_DIR, else a private directory under /tmp),
    // without a trailing '/'.
    virtual String runtimeDirectory() = 0;
};

} // namespace Platform
