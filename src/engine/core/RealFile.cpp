// A file on disk: open, size, seek, read, write and close over a POSIX descriptor.
#include "engine/core/RealFile.h"

#include "engine/core/Guard.h"
#include "platform/CodePage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

// Wraps one POSIX descriptor, either opened from a path or handed over already open, and owns it
// until close or the destructor. Only opening throws; afterwards failures show as a zero, a false
// or a count smaller than asked. A negative descriptor marks a closed file, and the operations
// test for it first, so calls after close do nothing. Reading and writing share the file position
// that seek moves.
cRealFile::cRealFile(const String& name, UInt access, eFileCreation creation) {
    guard("cRealFile::cRealFile(const String &_name, UInt _access, eFileCreation _creation)", [&] {
        // Keeps the descriptor from being inherited by a program that this process starts.
        int flags = O_CLOEXEC;
        if ((access & FA_READ) && (access & FA_WRITE)) flags |= O_RDWR;
        else if (access & FA_WRITE) flags |= O_WRONLY;
        else flags |= O_RDONLY;
        if (creation == FC_OPEN_ALWAYS) flags |= O_CREAT;
        if (creation == FC_CREATE_ALWAYS) flags |= O_CREAT | O_TRUNC;
        const std::string path = Platform::cp1252ToUtf8(name);
        int fd;
        do {
            // A signal can interrupt the call before the file is open; that is no failure, so it
            // is tried again.
            fd = ::open(path.c_str(), flags, 0600);
        } while (fd < 0 && errno == EINTR);
        // Only regular files: a directory opens on POSIX but has no contents to read.
        struct stat st {};
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            // The rejected descriptor is closed by hand because the destructor does not run for a
            // constructor that throws.
            fd = -1;
        }
        if (fd < 0) throw String("Can't open file \"") + name + "\".";
        m_descriptor = fd;
    });
}

cRealFile::cRealFile(int descriptor) : m_descriptor(descriptor) {}

cRealFile::~cRealFile() { close(); }

UInt cRealFile::getSize() {
    if (m_descriptor < 0) return 0;
    struct stat st {};
    if (fstat(m_descriptor, &st) != 0) return 0;
    return static_cast<UInt>(st.st_size);
}

UInt cRealFile::seek(Long offset, eSeekFrom origin) {
    if (m_descriptor < 0) return 0;
    const int whence = origin == SF_BEGIN ? SEEK_SET : origin == SF_CURRENT ? SEEK_CUR : SEEK_END;
    off_t position = lseek(m_descriptor, static_cast<off_t>(offset), whence);
    // A position before the start is refused; the file stays where it was.
    if (position < 0) position = lseek(m_descriptor, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<UInt>(position);
}

UInt cRealFile::read(void* buffer, UInt count) {
    if (m_descriptor < 0) return 0;
    auto* out = static_cast<char*>(buffer);
    UInt done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_descriptor, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file, a negative value an error; both keep what was read so far.
        // Asking for 100 bytes with 60 left gives 60.
        if (n <= 0) break;
        done += static_cast<UInt>(n);
    }
    return done;
}

UInt cRealFile::write(const void* buffer, UInt count) {
    if (m_descriptor < 0) return 0;
    const auto* in = static_cast<const char*>(buffer);
    UInt done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_descriptor, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // The caller learns of a full disk or another error only from a count below the one it
        // asked for.
        if (n <= 0) break;
        done += static_cast<UInt>(n);
    }
    return done;
}

void cRealFile::close() {
    if (m_descriptor < 0) return;
    ::close(m_descriptor);
    // Makes a second close harmless: the system may already have given the old number to another
    // file.
    m_descriptor = -1;
}

Bool cRealFile::flush() { return m_descriptor >= 0 && fsync(m_descriptor) == 0; }

} // namespace Engine
