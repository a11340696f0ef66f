// The socket wrapper over POSIX sockets.
#include "engine/core/Socket.h"

#include "platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Engine {

// Leaves other with -1, so its destructor closes nothing and the descriptor has one owner.
cSocket::cSocket(cSocket&& other) noexcept : m_handle(other.m_handle), m_lastError(other.m_lastError) {
    other.m_handle = -1;
}

// The socket held so far is closed first, or its descriptor would leak. The self-check stops an
// object assigned to itself from closing the descriptor it is meant to keep.
cSocket& cSocket::operator=(cSocket&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_lastError = other.m_lastError;
        other.m_handle = -1;
    }
    return *this;
}

// Folds every "not yet" result into ERR_WOULD_BLOCK, so callers test one code: a connect just
// begun (EINPROGRESS), one still running (EALREADY) and an interrupted call (EINTR) all mean try
// again. Numbers without a case, such as EBADF, pass through unchanged.
Int cSocket::errorCode(Int systemError) {
    switch (systemError) {
    case 0: return ERR_NONE;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, a second case label for it would not compile.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
    case EALREADY:
    case EINTR: return ERR_WOULD_BLOCK;
    case ENETDOWN: return ERR_NET_DOWN;
    case ENETRESET: return ERR_NET_RESET;
    case ECONNABORTED: return ERR_CONN_ABORTED;
    // Writing to a peer that has gone: the connection was reset.
    case EPIPE:
    case ECONNRESET: return ERR_CONN_RESET;
    case ENOTCONN: return ERR_NOT_CONN;
    case ESHUTDOWN: return ERR_SHUT_DOWN;
    case ETIMEDOUT: return ERR_TIMED_OUT;
    case ECONNREFUSED: return ERR_CONN_REFUSED;
    default: return systemError;
    }
}

Bool cSocket::isConnectionLost(Int error) {
    switch (error) {
    case ERR_NET_DOWN:
    case ERR_NET_RESET:
    case ERR_CONN_ABORTED:
    case ERR_CONN_RESET:
    case ERR_SHUT_DOWN:
    case ERR_TIMED_OUT: return true;
    default: return false;
    }
}

// Reads errno, so it must run right after the system call, before anything else can change it.
// Success resets the code to ERR_NONE.
Bool cSocket::record(Bool ok) {
    m_lastError = ok ? ERR_NONE : errorCode(errno);
    return ok;
}

// A count of 0 is a success here: receive then returns 0 with ERR_NONE, which is how a closed peer
// differs from an error.
Int cSocket::recordCount(long count) {
    record(count >= 0);
    return static_cast<Int>(count);
}

Bool cSocket::create(Bool stream) {
    close();
    m_handle = ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    return record(m_handle >= 0);
}

// The handle is forgotten even when ::close fails, because a second attempt could close an
// unrelated descriptor that has since been given the same number.
Bool cSocket::close() {
    if (m_handle < 0) return true;
    const Bool ok = ::close(m_handle) == 0;
    m_handle = -1;
    return record(ok);
}

Bool cSocket::bind(const cNetAddrIn& address) {
    return record(::bind(m_handle, reinterpret_cast<const sockaddr*>(&address.get()), sizeof(sockaddr_in)) == 0);
}

Bool cSocket::listen(Int backlog) { return record(::listen(m_handle, backlog) == 0); }

// The new descriptor goes into a local first, so when nobody is waiting client keeps the socket it
// had. Only close-on-exec is requested for it; a caller that needs client non-blocking calls
// setNonBlocking on it.
Bool cSocket::accept(cSocket& client, cNetAddrIn* peer) {
    sockaddr_in from {};
    socklen_t size = sizeof(from);
    const int handle = ::accept4(m_handle, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    if (!record(handle >= 0)) return false;
    client.close();
    client.m_handle = handle;
    client.m_lastError = ERR_NONE;
    if (peer) *peer = cNetAddrIn(from);
    return true;
}

Bool cSocket::connect(const cNetAddrIn& address) {
    return record(::connect(m_handle, reinterpret_cast<const sockaddr*>(&address.get()), sizeof(sockaddr_in)) == 0);
}

// MSG_NOSIGNAL: a peer that has gone makes the call fail instead of raising SIGPIPE.
Int cSocket::send(const void* data, Int bytes) {
    return recordCount(::send(m_handle, data, static_cast<std::size_t>(bytes), MSG_NOSIGNAL));
}

Int cSocket::receive(void* data, Int bytes) {
    return recordCount(::recv(m_handle, data, static_cast<std::size_t>(bytes), 0));
}

Int cSocket::sendTo(const void* data, Int bytes, const cNetAddrIn& to) {
    return recordCount(::sendto(m_handle, data, static_cast<std::size_t>(bytes), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&to.get()), sizeof(sockaddr_in)));
}

Int cSocket::receiveFrom(void* data, Int bytes, cNetAddrIn& from) {
    sockaddr_in address {};
    socklen_t size = sizeof(address);
    const long count = ::recvfrom(m_handle, data, static_cast<std::size_t>(bytes), 0,
                                  reinterpret_cast<sockaddr*>(&address), &size);
    // On failure from stays as it was, and nothing runs between the call and recordCount that
    // could disturb errno.
    if (count >= 0) from = cNetAddrIn(address);
    return recordCount(count);
}

Bool cSocket::shutdown(Int how) {
    const int mode = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return record(::shutdown(m_handle, mode) == 0);
}

// After binding to port 0, this is how to learn the port the system chose.
Bool cSocket::getLocalName(cNetAddrIn& address) {
    socklen_t size = sizeof(sockaddr_in);
    return record(::getsockname(m_handle, reinterpret_cast<sockaddr*>(&address.get()), &size) == 0);
}

Bool cSocket::getPeerName(cNetAddrIn& address) {
    socklen_t size = sizeof(sockaddr_in);
    return record(::getpeername(m_handle, reinterpret_cast<sockaddr*>(&address.get()), &size) == 0);
}

Bool cSocket::setOption(Int level, Int name, const void* value, UInt size) {
    return record(::setsockopt(m_handle, level, name, value, size) == 0);
}

// size goes in as the room in value and comes out as the length actually stored.
Bool cSocket::getOption(Int level, Int name, void* value, UInt& size) {
    socklen_t length = size;
    const Bool ok = record(::getsockopt(m_handle, level, name, value, &length) == 0);
    size = length;
    return ok;
}

// The current flags are read first so that only O_NONBLOCK changes and the others survive.
Bool cSocket::setNonBlocking(Bool nonBlocking) {
    const int flags = ::fcntl(m_handle, F_GETFL, 0);
    if (!record(flags >= 0)) return false;
    return record(::fcntl(m_handle, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0);
}

// With TCP_NODELAY on, small writes leave at once instead of waiting for earlier data to be
// acknowledged.
Bool cSocket::setNoDelay(Bool on) {
    const int value = on ? 1 : 0;
    return setOption(IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value));
}

// Call it once the socket has become writable: while the connect is still running SO_ERROR is 0,
// which would read as success. Fetching SO_ERROR also clears it, so the caller must keep the
// answer.
Int cSocket::getConnectResult() {
    int error = 0;
    UInt size = sizeof(error);
    if (!getOption(SOL_SOCKET, SO_ERROR, &error, size)) return m_lastError;
    m_lastError = errorCode(error);
    return m_lastError;
}

// False covers both a timeout and a failure; after a timeout m_lastError is ERR_NONE. A negative
// timeoutMs waits without limit.
Bool cSocket::poll(short events, Int timeoutMs) {
    pollfd entry {m_handle, events, 0};
    const int ready = ::poll(&entry, 1, timeoutMs);
    if (!record(ready >= 0)) return false;
    // ::poll itself succeeds for a descriptor that is not open and only flags the entry, so errno
    // holds nothing useful and EBADF is supplied by hand.
    if (entry.revents & POLLNVAL) {
        m_lastError = errorCode(EBADF);
        return false;
    }
    return (entry.revents & events) != 0;
}

// As with select: a socket that has closed or failed counts as readable and writable, since the
// next call on it returns at once.
Bool cSocket::isReadable(Int timeoutMs) { return poll(POLLIN | POLLHUP | POLLERR, timeoutMs); }
Bool cSocket::isWritable(Int timeoutMs) { return poll(POLLOUT | POLLHUP | POLLERR, timeoutMs); }
Bool cSocket::hasError(Int timeoutMs) { return poll(POLLERR, timeoutMs); }

// One send may take only part of the data: if 4 of 10 bytes go, at moves on by 4 and 6 remain for
// the next round. It holds the calling thread until it finishes.
Bool cSocket::sendAll(const void* data, Int bytes) {
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        const Int sent = send(at, bytes);
        if (sent < 0) {
            if (m_lastError != ERR_WOULD_BLOCK) return false;
            Platform::clock().sleep(1);
            continue;
        }
        at += sent;
        bytes -= sent;
    }
    return true;
}

// On false the front of the buffer may already be filled. m_lastError is ERR_NONE if the peer
// closed, otherwise the error's code.
Bool cSocket::receiveAll(void* data, Int bytes) {
    char* at = static_cast<char*>(data);
    while (bytes > 0) {
        const Int got = receive(at, bytes);
        if (got == 0) return false;   // the peer closed first
        if (got < 0) {
            if (m_lastError != ERR_WOULD_BLOCK) return false;
            Platform::clock().sleep(1);
            continue;
        }
        at += got;
        bytes -= got;
    }
    return true;
}

} // namespace Engine
