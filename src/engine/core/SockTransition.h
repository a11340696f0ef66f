// The TCP packet transport: one target reached directly or through an HTTP proxy (CONNECT), or a
// listening socket; packets of up to 65535 bytes, each sent as a 16-bit little-endian length and
// the payload. Every socket is non-blocking and advanced once per frame by process().
#pragma once

#include "engine/core/Arch.h"
#include "engine/core/PacketFramer.h"
#include "engine/core/Singleton.h"
#include "engine/core/Socket.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Engine {

// The HTTP proxy the transport goes through, as its caller configures it.
struct sProxySettings {
    String host;
    UInt16 port = 0;
    Bool enabled = false;   // false: connections go straight to the target
};

class cSockTransition : public cSingleton<cSockTransition> {
public:

    // result: 0 when the connection is made, -1 when it failed or was lost (it is dropped then).
    using fConnectResult = std::function<void(Int connection, Int result)>;
    // A complete packet, read from its first byte.
    using fPacketReceived = std::function<void(Int connection, iArch& packet)>;

    static constexpr UInt TIME_LIMIT_MS = 10000;    // connecting, and waiting for the proxy's answer
    static constexpr UInt MAX_PACKET = 0xFFFF;      // the length travels in 16 bits
    static constexpr UInt MAX_PROXY_ANSWER = 8192;  // status line and headers

    cSockTransition() = default;
    ~cSockTransition() override;

    // Stores the target and the proxy and drops every connection. A host that cannot be a host
    // name (CR, LF, blanks, ":"...) throws "Invalid host name." and changes nothing.
    virtual void init(const String& host, UInt16 port, const sProxySettings& proxy = {});
    // Starts connecting to the target, through the proxy when it is enabled; the result comes
    // through the connect-result callback. Returns the connection's number.
    virtual Int connect();
    // A direct connection that only checks that the target answers: reported, then dropped.
    virtual Int testConnection();
    // Listens on the target address; each accepted connection is reported as made. False when the
    // socket cannot be bound (the socket's error code tells why).
    virtual Bool listen();
    // The port the listening socket is bound to (0 when not listening).
    virtual UInt16 getListenPort();
    // Drops every connection and the listening socket; process() then does nothing.
    virtual void close();
    // Queues one packet on a connection; it leaves in later frames, once the connection is made.
    // False for an unknown connection; a payload above 65535 bytes throws "Packet too long.".
    virtual Bool send(Int connection, std::vector<unsigned char> payload);
    // The per-frame step.
    virtual void process();

    Bool isActive() const { return m_active; }
    Bool isConnected(Int connection) const;
    Int getLastError() const { return m_lastError; }
    void setConnectResultCallback(fConnectResult callback) { m_onConnectResult = std::move(callback); }
    void setPacketReceivedCallback(fPacketReceived callback) { m_onPacketReceived = std::move(callback); }

    // Letters, digits, "-" and "." only, in labels of 1 to 63 characters, at most 253 in all.
    static Bool isHostName(const String& text);
    // The proxy's answer to CONNECT, up to and including its blank line, is accepted only when its
    // status line is exactly "HTTP/" digit "." digit, a blank, "200", an optional reason, CR LF.
    static Bool isProxyAnswerAccepted(const String& answer);

private:
    enum class eKind { Direct, Test, Proxy, Accepted };

    struct sConnection {
        eKind kind = eKind::Direct;
        cSocket socket;
        Bool connected = false;
        Bool proxyConnected = false;
        Bool proxyAnswerAwaited = false;
        Bool failed = false;          // could not even start: reported in the next step
        UInt startedMs = 0;           // when the current stage began
        String request;               // the CONNECT request, sent from requestSent on
        std::size_t requestSent = 0;
        String answer;                // the proxy's answer so far
        // Outgoing packets, length included; the first one is sent from outgoingSent on.
        std::deque<std::vector<unsigned char>> outgoing;
        std::size_t outgoingSent = 0;
        // The incoming packet: its length bytes, then its payload.
        cPacketFramer framer;
    };

    Int startConnection(eKind kind);
    void processDirectConnection(Int id);
    void processDirectTestConnection(Int id);
    void processProxyConnection(Int id);
    void processDirectListen();
    void processTraffic(Int id);
    // Sends what is queued; false when the connection failed.
    Bool sendQueued(sConnection& c);
    // Reads what has arrived; false when the connection failed or went away during a callback.
    Bool receivePackets(Int id);
    void onPacketReceive(Int id, sConnection& c);
    // Advances a socket whose connect is in progress: 1 made, 0 not yet, -1 failed.
    Int advanceConnect(sConnection& c);
    // Drops the connection and reports the result.
    void finish(Int id, Int result);
    void report(Int id, Int result);
    sConnection* find(Int id);

    String m_host;
    UInt16 m_port = 0;
    sProxySettings m_proxy;
    cSocket m_listenSocket;
    std::map<Int, std::unique_ptr<sConnection>> m_connections;   // by number, in creation order
    Int m_nextConnection = 0;
    Bool m_active = false;
    Int m_lastError = cSocket::ERR_NONE;
    fConnectResult m_onConnectResult;
    fPacketReceived m_onPacketReceived;
};

} // namespace Engine
