// A thin wrapper over one socket: each operation is one call of the socket system and records the
// error code it left, in the numbering the transport's rules use (10035 would block, 10054 reset...).
#pragma once

#include "engine/core/NetAddrIn.h"

namespace Engine {

class cSocket {
public:
    // The error codes the transport acts on; any other failure keeps the system's own number.
    enum eError : Int {
        ERR_NONE = 0,
        ERR_WOULD_BLOCK = 10035,   // not yet: try again later
        ERR_NET_DOWN = 10050,
        ERR_NET_RESET = 10052,
        ERR_CONN_ABORTED = 10053,
        ERR_CONN_RESET = 10054,
        ERR_NOT_CONN = 10057,
        ERR_SHUT_DOWN = 10058,
        ERR_TIMED_OUT = 10060,
        ERR_CONN_REFUSED = 10061,
    };

    cSocket() = default;
    ~cSocket() { close(); }
    cSocket(const cSocket&) = delete;
    cSocket& operator=(const cSocket&) = delete;
    cSocket(cSocket&& other) noexcept;
    cSocket& operator=(cSocket&& other) noexcept;

    // An IPv4 socket of the given type (stream by default: TCP).
    Bool create(Bool stream = true);
    Bool close();
    Bool isValid() const { return m_handle >= 0; }
    Int handle() const { return m_handle; }

    Bool bind(const cNetAddrIn& address);
    Bool listen(Int backlog);
    // On success client holds the new connection and peer, when given, its address.
    Bool accept(cSocket& client, cNetAddrIn* peer = nullptr);
    // On a non-blocking socket a connect in progress fails with ERR_WOULD_BLOCK.
    Bool connect(const cNetAddrIn& address);
    // Bytes passed, or -1 on failure. receive answers 0 when the peer has closed.
    Int send(const void* data, Int bytes);
    Int receive(void* data, Int bytes);
    Int sendTo(const void* data, Int bytes, const cNetAddrIn& to);
    Int receiveFrom(void* data, Int bytes, cNetAddrIn& from);
    // how: 0 receiving, 1 sending, 2 both.
    Bool shutdown(Int how);
    Bool getLocalName(cNetAddrIn& address);
    Bool getPeerName(cNetAddrIn& address);
    Bool setOption(Int level, Int name, const void* value, UInt size);
    Bool getOption(Int level, Int name, void* value, UInt& size);
    Bool setNonBlocking(Bool nonBlocking);
    Bool setNoDelay(Bool on);
    // The result of a finished non-blocking connect: ERR_NONE or the code it failed with.
    Int getConnectResult();

    // Readiness within timeoutMs milliseconds (0: just look).
    Bool isReadable(Int timeoutMs = 0);
    Bool isWritable(Int timeoutMs = 0);
    Bool hasError(Int timeoutMs = 0);

    // Loop until every byte has passed, sleeping 1 ms whenever the call would block. False when the
    // peer closed or an error stopped it first.
    Bool sendAll(const void* data, Int bytes);
    Bool receiveAll(void* data, Int bytes);

    Int getLastError() const { return m_lastError; }

    // Network down or reset, connection aborted or reset, shut down, timed out.
    static Bool isConnectionLost(Int error);
    // A system error number in the numbering above.
    static Int errorCode(Int systemError);

private:
    Bool record(Bool ok);
    Int recordCount(long count);
    Bool poll(short events, Int timeoutMs);

    Int m_handle = -1;
    Int m_lastError = ERR_NONE;
};

} // namespace Engine
