// The paths of the process on a POSIX system: /proc/self/exe and the XDG base directories.
#pragma once

#include "platform/iPaths.h"

namespace Platform {

class cPosixPaths : public iPaths {
public:
    String executablePath() override;
    String userDataHome() override;
    String runtimeDirectory() override;
};

} // namespace Platform
