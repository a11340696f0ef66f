// Lock file plus Unix socket.
#include "platform/posix/PosixSingleInstance.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {

// Keeps file names to safe characters: the name comes from the executable's file name.
std::string safeName(const String& name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

bool fillAddress(sockaddr_un& addr, const std::string& path) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

cPosixSingleInstance::~cPosixSingleInstance() { release(); }

Bool cPosixSingleInstance::claim(const String& name) {
    release();
    const std::string dir = cp1252ToUtf8(m_paths.runtimeDirectory());
    const std::string base = dir + "/" + safeName(name);
    m_lockPath = base + ".lock";
    m_socketPath = base + ".sock";

    m_lock = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) return true;   // no way to tell: behave as the only instance
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        m_lock = -1;
        // Another instance holds the lock: ask it to show itself.
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr {};
        if (s >= 0 && fillAddress(addr, m_socketPath) && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const char byte = 1;
            (void)!::write(s, &byte, 1);
        }
        if (s >= 0) ::close(s);
        return false;
    }

    // We are the first: listen for show requests.
    sockaddr_un addr {};
    if (fillAddress(addr, m_socketPath)) {
        ::unlink(m_socketPath.c_str());   // a stale socket of an instance that died; we hold the lock
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listen >= 0) {
            const mode_t old = umask(077);
            const bool ok = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(m_listen, 4) == 0;
            umask(old);
            if (!ok) {
                ::close(m_listen);
                m_listen = -1;
            }
        }
    }
    return true;
}

Bool cPosixSingleInstance::takeShowRequest() {
    if (m_listen < 0) return false;
    Bool requested = false;
    for (;;) {
        const int c = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) break;
        // Only a peer of the same user may ask; the socket's directory is private anyway.
        ucred cred {};
        socklen_t len = sizeof cred;
        if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid()) requested = true;
        ::close(c);
    }
    return requested;
}

void cPosixSingleInstance::release() {
    if (m_listen >= 0) {
        ::close(m_listen);
        m_listen = -1;
        ::unlink(m_socketPath.c_str());
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

} // namespace Platform
