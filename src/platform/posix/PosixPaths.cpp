// XDG data home, runtime directory and executable path.
#include "platform/posix/PosixPaths.h"

#include "platform/CodePage.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

String cPosixPaths::executablePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return String();
    buffer.resize(static_cast<std::size_t>(n));
    return utf8ToCp1252(buffer);
}

String cPosixPaths::userDataHome() {
    // Only an absolute XDG_DATA_HOME counts, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return utf8ToCp1252(withoutTrailingSlash(xdg));
    }
    return utf8ToCp1252(withoutTrailingSlash(homeDirectory()) + "/.local/share");
}

String cPosixPaths::runtimeDirectory() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/') {
        return utf8ToCp1252(withoutTrailingSlash(xdg));
    }
    // A private directory under /tmp, used only when it is really ours: a directory of this user
    // that nobody else may enter. Otherwise the data home serves.
    const std::string dir = "/tmp/quorvin-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0) {
        return utf8ToCp1252(dir);
    }
    return userDataHome();
}

} // namespace Platform
