// The single-instance rule on a POSIX system: a lock file and a Unix socket in the per-user runtime
// directory. The first instance holds the lock and listens; a later one connects and sends one byte.
#pragma once

#include "platform/iPaths.h"
#include "platform/iSingleInstance.h"

namespace Platform {

class cPosixSingleInstance : public iSingleInstance {
public:
    explicit cPosixSingleInstance(iPaths& paths) : m_paths(paths) {}
    ~cPosixSingleInstance() override;
    Bool claim(const String& name) override;
    Bool takeShowRequest() override;
    void release() override;

private:
    iPaths& m_paths;
    int m_lock = -1;
    int m_listen = -1;
    std::string m_socketPath;
    std::string m_lockPath;
};

} // namespace Platform
