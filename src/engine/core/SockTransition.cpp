// The TCP packet transport: connecting directly or through the proxy, listening, and moving
// length-prefixed packets through the per-frame step.
#include "engine/core/SockTransition.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"
#include "platform/Platform.h"

#include <sys/socket.h>

#include <algorithm>

namespace Engine {

namespace {

// Runs TCP connections without blocking, advanced by one process call per frame. connect,
// testConnection and listen only start work and hand out numbers; process then completes
// connections, directly or through a proxy's CONNECT answer, sends queued packets and passes
// received ones to a callback. The records live in a map by connection number, and m_active tells
// whether there is anything to advance. Callbacks may close or drop connections while process
// runs, so the steps look a record up again by its number after calling one.
UInt now() { return Platform::clock().milliseconds(); }

// Unsigned, so a wrap of the millisecond counter does not end a wait early.
Bool expired(UInt since) { return now() - since >= cSockTransition::TIME_LIMIT_MS; }

Bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The blank line that ends an HTTP answer's head.
Bool endsWithBlankLine(const String& text) {
    return text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0;
}

// Bounds the work for one busy connection, so that it cannot hold up the frame or starve the
// others; what is left waits in the socket.
constexpr Int READS_PER_FRAME = 64;     // receive calls per connection and frame
constexpr Int ACCEPTS_PER_FRAME = 16;

} // namespace

cSockTransition::~cSockTransition() = default;

// Accepts labels of 1 to 63 letters, digits and hyphens between dots, 253 characters in all.
// Dotted IPv4 addresses pass as well. Blanks, colons and line breaks fail, which keeps the proxy
// request a single well-formed line.
Bool cSockTransition::isHostName(const String& text) {
    String name = text;
    // Only one final dot is taken off: "a.b." passes, "a.." still ends in an empty label and
    // fails, and "." becomes empty and fails.
    if (!name.empty() && name.back() == '.') name.pop_back();   // a fully qualified name
    if (name.empty() || name.size() > 253) return false;
    std::size_t label = 0;
    for (char c : name) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        const Bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !isDigit(c) && c != '-') return false;
        if (++label > 63) return false;
    }
    return label > 0;
}

// Takes the full head up to its blank line and judges only the first line. "HTTP/1.0 200 OK" is
// accepted; "HTTP/1.0 407 Denied" is not, and neither is "HTTP/1.0 2000", whose character after
// the status is no blank.
Bool cSockTransition::isProxyAnswerAccepted(const String& answer) {
    if (!endsWithBlankLine(answer)) return false;
    // The line end is certain to be found, because the text ends with a blank line.
    const String line = answer.substr(0, answer.find("\r\n"));
    // "HTTP/" digit "." digit, a blank, the three digits of the status.
    if (line.size() < 12 || line.compare(0, 5, "HTTP/") != 0 || !isDigit(line[5]) || line[6] != '.' ||
        !isDigit(line[7]) || line[8] != ' ' || line.compare(9, 3, "200") != 0)
        return false;
    if (line.size() == 12) return true;
    // The reason phrase: after one blank, visible characters, blanks and tabs only.
    if (line[12] != ' ') return false;
    for (std::size_t k = 13; k < line.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(line[k]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    }
    return true;
}

// A refused host throws before close, so the present connections and settings survive it. An
// accepted one drops them all.
void cSockTransition::init(const String& host, UInt16 port, const sProxySettings& proxy) {
    guard("void cSockTransition::init(const String &host, UInt16 port, const sProxySettings &proxy)", [&] {
        // The host goes into the proxy request as it is: nothing but a host name may reach it.
        if (!isHostName(host)) throw "Invalid host name.";
        close();
        m_host = host;
        m_port = port;
        m_proxy = proxy;
        m_lastError = cSocket::ERR_NONE;
    });
}

// Drops the records without reporting a result, along with packets still queued. Connection
// numbers are not reset, so an old number cannot come to mean a new connection.
void cSockTransition::close() {
    m_connections.clear();
    m_listenSocket.close();
    m_active = false;
}

// The pointer is good only until the record is erased, which finish, close and thus a callback can
// do.
cSockTransition::sConnection* cSockTransition::find(Int id) {
    auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second.get();
}

Bool cSockTransition::isConnected(Int connection) const {
    auto it = m_connections.find(connection);
    return it != m_connections.end() && it->second->connected;
}

Int cSockTransition::connect() {
    return guard("Int cSockTransition::connect()", [&] {
        return startConnection(m_proxy.enabled ? eKind::Proxy : eKind::Direct);
    });
}

// Goes straight to the host even when the proxy is enabled.
Int cSockTransition::testConnection() {
    return guard("Int cSockTransition::testConnection()", [&] { return startConnection(eKind::Test); });
}

// The record is stored before anything can fail. A failure only marks it, and process reports it
// later, so the caller has the number before the callback mentions it.
Int cSockTransition::startConnection(eKind kind) {
    auto record = std::make_unique<sConnection>();
    // Stays valid when the record moves into the map, since only the owning pointer moves.
    sConnection& c = *record;
    c.kind = kind;
    c.startedMs = now();
    const Int id = m_nextConnection++;
    m_connections.emplace(id, std::move(record));
    m_active = true;

    cNetAddrIn address;
    const Bool viaProxy = kind == eKind::Proxy;
    if (!address.setHost(viaProxy ? m_proxy.host : m_host)) {
        c.failed = true;   // the name did not resolve
        return id;
    }
    address.setPort(viaProxy ? m_proxy.port : m_port);
    // Non-blocking mode is set before connecting, so the call returns at once; "would block" is
    // then the normal start of a connection, not a failure.
    if (!c.socket.create() || !c.socket.setNonBlocking(true) || !c.socket.setNoDelay(true) ||
        (!c.socket.connect(address) && c.socket.getLastError() != cSocket::ERR_WOULD_BLOCK)) {
        m_lastError = c.socket.getLastError();
        c.failed = true;
        return id;
    }
    // The request names the real target while the socket goes to the proxy. The host name is not
    // resolved here in this case; that is left to the proxy.
    if (viaProxy) c.request = "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
    return id;
}

Bool cSockTransition::listen() {
    return guard("Bool cSockTransition::listen()", [&] {
        cNetAddrIn address;
        if (!address.setHost(m_host)) return false;
        address.setPort(m_port);
        const int reuse = 1;
        // SO_REUSEADDR lets the port be bound again while old connections on it are still winding
        // down.
        if (!m_listenSocket.create() || !m_listenSocket.setOption(SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) ||
            !m_listenSocket.bind(address) || !m_listenSocket.listen(SOMAXCONN) || !m_listenSocket.setNonBlocking(true)) {
            m_lastError = m_listenSocket.getLastError();
            // A half-prepared socket must not stay valid, or process would try to accept on it.
            m_listenSocket.close();
            return false;
        }
        m_active = true;
        return true;
    });
}

// Asks the socket itself, so the answer is also right when port 0 let the system choose.
UInt16 cSockTransition::getListenPort() {
    cNetAddrIn address;
    if (!m_listenSocket.isValid() || !m_listenSocket.getLocalName(address)) return 0;
    return address.getPort();
}

// Only queues the packet; true does not mean that it was delivered. Packets may be queued before
// the connection is up and leave once it is. An unknown number gives false.
Bool cSockTransition::send(Int connection, std::vector<unsigned char> payload) {
    return guard("Bool cSockTransition::send(Int connection, std::vector<unsigned char> payload)", [&] {
        // Checked before the size is narrowed to the 16-bit length, which would cut a larger one.
        if (payload.size() > MAX_PACKET) throw "Packet too long.";
        sConnection* c = find(connection);
        if (!c) return false;
        std::vector<unsigned char> bytes;
        bytes.reserve(std::max<std::size_t>(1024, payload.size() + 2));
        cBufferWriter writer(&bytes);
        unsigned short length = static_cast<unsigned short>(payload.size());
        // The length counts the payload without itself: 3 bytes of payload make a block of 5.
        writer << length;
        if (!payload.empty()) writer.transfer(payload.data(), static_cast<UInt>(payload.size()));
        c->outgoing.push_back(std::move(bytes));
        return true;
    });
}

void cSockTransition::process() {
    guard("void cSockTransition::process()", [&] {
        if (!m_active) return;
        if (m_listenSocket.isValid()) processDirectListen();
        // A callback may add or drop connections: walk the numbers as they were.
        std::vector<Int> ids;
        // Connections that a callback starts during the walk wait for the next frame; those just
        // accepted above are already included.
        for (const auto& entry : m_connections) ids.push_back(entry.first);
        for (Int id : ids) {
            // A callback may have called close. If it then connected again, the old numbers are
            // simply no longer found.
            if (!m_active) break;
            sConnection* c = find(id);
            if (!c) continue;
            if (c->failed) {
                finish(id, -1);
                continue;
            }
            switch (c->kind) {
            case eKind::Direct:
            case eKind::Accepted: processDirectConnection(id); break;
            case eKind::Test: processDirectTestConnection(id); break;
            case eKind::Proxy: processProxyConnection(id); break;
            }
        }
    });
}

// Answers 1 when connected, -1 when failed and 0 while still waiting. Writability alone proves
// nothing, as a refused connection becomes writable too, so the socket's result decides. It is
// read before the time limit, so a connection that completes late still counts.
Int cSockTransition::advanceConnect(sConnection& c) {
    if (c.socket.isWritable(0)) {
        const Int result = c.socket.getConnectResult();
        if (result == cSocket::ERR_NONE) return 1;
        if (result != cSocket::ERR_WOULD_BLOCK) {
            m_lastError = result;
            return -1;
        }
    }
    if (expired(c.startedMs)) {
        m_lastError = cSocket::ERR_TIMED_OUT;
        return -1;
    }
    return 0;
}

void cSockTransition::processDirectConnection(Int id) {
    guard("void cSockTransition::processDirectConnection(Int id)", [&] {
        sConnection* c = find(id);
        if (!c->connected) {
            const Int state = advanceConnect(*c);
            if (state == 0) return;
            if (state < 0) return finish(id, -1);
            c->connected = true;
            c->startedMs = now();
            report(id, 0);
        }
        // Passes the number, not c: the callback just run may have dropped the record.
        processTraffic(id);
    });
}

void cSockTransition::processDirectTestConnection(Int id) {
    guard("void cSockTransition::processDirectTestConnection(Int id)", [&] {
        const Int state = advanceConnect(*find(id));
        // The test connection is closed whichever way it ends; the result tells only whether the
        // host could be reached.
        if (state != 0) finish(id, state > 0 ? 0 : -1);
    });
}

// Goes through three stages: connecting to the proxy, exchanging request and answer, then ordinary
// traffic. A stage that completes leads into the next within the same frame, and the two flags
// remember where to go on.
void cSockTransition::processProxyConnection(Int id) {
    guard("void cSockTransition::processProxyConnection(Int id)", [&] {
        sConnection* c = find(id);
        if (!c->proxyConnected) {
            const Int state = advanceConnect(*c);
            if (state == 0) return;
            if (state < 0) return finish(id, -1);
            c->proxyConnected = true;
            c->proxyAnswerAwaited = true;
            // The request and its answer get a time limit of their own, apart from the one for
            // connecting.
            c->startedMs = now();
        }
        if (c->proxyAnswerAwaited) {
            // requestSent outlives the frame, so a request taken in part goes on where it stopped.
            while (c->requestSent < c->request.size()) {
                const Int sent = c->socket.send(c->request.data() + c->requestSent,
                                                static_cast<Int>(c->request.size() - c->requestSent));
                if (sent < 0) {
                    if (c->socket.getLastError() == cSocket::ERR_WOULD_BLOCK) break;
                    m_lastError = c->socket.getLastError();
                    return finish(id, -1);
                }
                c->requestSent += static_cast<std::size_t>(sent);
            }
            // One byte at a time, so that nothing after the answer's blank line is taken from the
            // packets that follow it.
            Bool complete = false;
            // Nothing is read until the whole request is out.
            while (!complete && c->requestSent == c->request.size() && c->socket.isReadable(0)) {
                char byte = 0;
                const Int got = c->socket.receive(&byte, 1);
                if (got == 0) {
                    m_lastError = cSocket::ERR_SHUT_DOWN;
                    return finish(id, -1);
                }
                if (got < 0) {
                    if (c->socket.getLastError() == cSocket::ERR_WOULD_BLOCK) break;
                    m_lastError = c->socket.getLastError();
                    return finish(id, -1);
                }
                c->answer += byte;
                // Keeps a proxy that never sends the blank line from growing the answer without
                // end.
                if (c->answer.size() > MAX_PROXY_ANSWER) return finish(id, -1);
                complete = endsWithBlankLine(c->answer);
            }
            if (!complete) {
                if (expired(c->startedMs)) {
                    m_lastError = cSocket::ERR_TIMED_OUT;
                    finish(id, -1);
                }
                // Returning here keeps queued packets back, so that none goes to the proxy before
                // the tunnel stands.
                return;
            }
            if (!isProxyAnswerAccepted(c->answer)) return finish(id, -1);
            c->proxyAnswerAwaited = false;
            c->connected = true;
            c->startedMs = now();
            report(id, 0);
        }
        processTraffic(id);
    });
}

void cSockTransition::processDirectListen() {
    guard("void cSockTransition::processDirectListen()", [&] {
        // The socket is tested again each round because the callback below may have closed it.
        for (Int k = 0; k < ACCEPTS_PER_FRAME && m_listenSocket.isValid(); ++k) {
            cSocket client;
            if (!m_listenSocket.accept(client)) break;   // none waiting, or a failure: next frame
            if (!client.setNonBlocking(true)) continue;
            client.setNoDelay(true);
            auto record = std::make_unique<sConnection>();
            record->kind = eKind::Accepted;
            record->socket = std::move(client);
            record->connected = true;
            record->startedMs = now();
            const Int id = m_nextConnection++;
            m_connections.emplace(id, std::move(record));
            // The record is complete and in the map by now, so the callback can already send to
            // this number.
            report(id, 0);
        }
    });
}

void cSockTransition::processTraffic(Int id) {
    sConnection* c = find(id);
    if (!c) return;
    // A lost connection found while sending ends here, before anything more is read from it.
    if (!sendQueued(*c)) return finish(id, -1);
    receivePackets(id);
}

// False only when the connection is lost. If the socket takes 600 bytes of a 1000-byte packet,
// outgoingSent stays at 600 and the next frame sends the other 400, so packets never mix or change
// order.
Bool cSockTransition::sendQueued(sConnection& c) {
    while (!c.outgoing.empty()) {
        std::vector<unsigned char>& packet = c.outgoing.front();
        const Int sent = c.socket.send(packet.data() + c.outgoingSent, static_cast<Int>(packet.size() - c.outgoingSent));
        if (sent < 0) {
            const Int error = c.socket.getLastError();
            if (error == cSocket::ERR_CONN_RESET || error == cSocket::ERR_NOT_CONN || cSocket::isConnectionLost(error)) {
                m_lastError = error;
                return false;
            }
            return true;   // would block, or a passing failure: the next frame goes on
        }
        c.outgoingSent += static_cast<std::size_t>(sent);
        if (c.outgoingSent < packet.size()) return true;   // the socket is full for now
        c.outgoing.pop_front();
        // Belongs with the removal: otherwise the next packet would start in its middle and break
        // the length prefixes.
        c.outgoingSent = 0;
    }
    return true;
}

Bool cSockTransition::receivePackets(Int id) {
    for (Int k = 0; k < READS_PER_FRAME; ++k) {
        // Looked up anew each round, since the packet callback of the round before may have
        // dropped the connection.
        sConnection* c = find(id);
        if (!c) return false;
        if (!c->socket.isReadable(0)) return true;
        // Reads no more than the framer has room for, straight into its space. That room must be
        // above 0, because a receive of no bytes is taken for a closed peer.
        const auto [at, room] = c->framer.space();
        const Int got = c->socket.receive(at, static_cast<Int>(room));
        if (got > 0) c->framer.received(static_cast<std::size_t>(got));
        if (got == 0) {
            // Readable with nothing to read: the peer has closed.
            m_lastError = cSocket::ERR_SHUT_DOWN;
            finish(id, -1);
            return false;
        }
        if (got < 0) {
            const Int error = c->socket.getLastError();
            if (error == cSocket::ERR_WOULD_BLOCK) return true;
            if (error == cSocket::ERR_CONN_RESET || cSocket::isConnectionLost(error)) {
                m_lastError = error;
                finish(id, -1);
                return false;
            }
            return true;
        }
        if (c->framer.hasPacket()) onPacketReceive(id, *c);
    }
    return true;
}

// c must not be used after the callback, and the reader is good only during it, as it reads from
// the local packet. Without a callback the packet is taken out and discarded.
void cSockTransition::onPacketReceive(Int id, sConnection& c) {
    guard("void cSockTransition::onPacketReceive(Int id, sConnection &c)", [&] {
        // The packet leaves the connection before the callback, which may drop the connection.
        std::vector<unsigned char> packet = c.framer.takePacket();
        cBufferReader reader(&packet);
        if (m_onPacketReceived) m_onPacketReceived(id, reader);
    });
}

// Erases first, so that the callback finds the connection gone and may start a new one. Pointers
// to the record are dead afterwards, which is why the callers return at once.
void cSockTransition::finish(Int id, Int result) {
    m_connections.erase(id);
    report(id, result);
}

// One callback carries both outcomes: 0 when a connection comes up, and -1 when it fails or is
// lost later, so a number may be reported twice.
void cSockTransition::report(Int id, Int result) {
    if (m_onConnectResult) m_onConnectResult(id, result);
}

} // namespace Engine
