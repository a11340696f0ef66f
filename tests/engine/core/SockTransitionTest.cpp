// The socket layer on loopback: the transport against an echo peer, directly, through a small
// CONNECT proxy made here, and as a listener; the proxy's answer and the host name are checked
// strictly; the address texts.
#include "engine/core/SockTransition.h"

#include "engine/core/String.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace Engine;
namespace Headless = Platform::Headless;
using Bytes = std::vector<unsigned char>;

namespace {

// One non-blocking socket with what it has read and what it still has to write.
struct sPeer {
    cSocket socket;
    // in grows until a test or server takes bytes out of it; out holds what the system has not
    // accepted yet.
    std::string in, out;
    Bool closed = false;

    // Reads all that is waiting, then writes as much as the socket takes, without blocking. A
    // receive of 0 is the orderly end of the stream and sets closed. A negative result only ends
    // the loop for this step.
    void step() {
        char buffer[65536];
        while (!closed && socket.isReadable(0)) {
            const Int got = socket.receive(buffer, sizeof(buffer));
            if (got == 0) closed = true;
            if (got <= 0) break;
            in.append(buffer, static_cast<std::size_t>(got));
        }
        while (!out.empty()) {
            const Int sent = socket.send(out.data(), static_cast<Int>(out.size()));
            if (sent <= 0) break;
            // A send may take just a part, so only that part is removed and the rest waits for the
            // next step.
            out.erase(0, static_cast<std::size_t>(sent));
        }
    }
};

// A listening socket on 127.0.0.1 with a port of the system's choice.
struct sListener {
    cSocket socket;
    UInt16 port = 0;

    // Port 0 makes the system pick a free one, so the number can be asked for only after bind. The
    // address reuse option has to be set before bind to have an effect on it.
    sListener() {
        const int reuse = 1;
        EXPECT_TRUE(socket.create());
        socket.setOption(SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        EXPECT_TRUE(socket.bind(cNetAddrIn("127.0.0.1", 0)));
        EXPECT_TRUE(socket.listen(8));
        // Peers run in the same thread as the transport, so an accept that waited for a client
        // would stall both.
        EXPECT_TRUE(socket.setNonBlocking(true));
        cNetAddrIn local;
        EXPECT_TRUE(socket.getLocalName(local));
        port = local.getPort();
    }
    Bool accept(sPeer& peer) {
        if (!socket.accept(peer.socket)) return false;
        return peer.socket.setNonBlocking(true);
    }
};

// Sends back every byte it receives, on every connection.
struct sEchoServer {
    sListener listener;
    std::vector<std::unique_ptr<sPeer>> peers;

    // Takes at most one new connection per step. Each peer is stepped twice: the first pass reads,
    // the second sends the copied bytes without waiting for another round. The length fields are
    // echoed like any other bytes, so whole packets return unchanged.
    void step() {
        auto peer = std::make_unique<sPeer>();
        if (listener.accept(*peer)) peers.push_back(std::move(peer));
        for (auto& p : peers) {
            p->step();
            p->out += p->in;
            p->in.clear();
            p->step();
        }
    }
};

// Takes one client, reads its request up to the blank line, answers as told (with extra bytes
// right behind the answer, in the same write, when given) and, when told to, opens the tunnel to
// the host and port of the request and relays both ways.
struct sTestProxy {
    sListener listener;
    std::string answer;
    std::string extra;
    Bool tunnel = false;
    sPeer client, upstream;
    Bool hasClient = false, answered = false, tunnelling = false;
    std::string request;

    // Moves from waiting for a client, to collecting the request, to answering, to relaying.
    // Several of these can happen in one call, and the last client.step() sends what the call has
    // queued.
    void step() {
        if (!hasClient) hasClient = listener.accept(client);
        if (!hasClient) return;
        client.step();
        const auto end = client.in.find("\r\n\r\n");
        if (!answered && end != std::string::npos) {
            request = client.in.substr(0, end + 4);
            // Bytes behind the blank line stay in client.in, so they reach the upstream socket
            // once the tunnel is open.
            client.in.erase(0, end + 4);
            client.out += answer + extra;
            answered = true;
            if (tunnel) openTunnel();
        }
        if (tunnelling) {
            upstream.out += client.in;
            client.in.clear();
            upstream.step();
            client.out += upstream.in;
            upstream.in.clear();
        }
        client.step();
    }

    // Connects while the socket still blocks, so the tunnel is ready on return. A failed ASSERT
    // leaves only this function, and tunnelling then stays false.
    void openTunnel() {
        // "CONNECT host:port HTTP/1.0"
        const auto from = request.find(' ') + 1;
        // For "CONNECT localhost:8080 HTTP/1.0" from is 8 and the next blank is at 22, so 14
        // characters are taken: "localhost:8080".
        const std::string target = request.substr(from, request.find(' ', from) - from);
        cNetAddrIn address;
        ASSERT_TRUE(address.setHostWithService(target)) << target;
        ASSERT_TRUE(upstream.socket.create());
        ASSERT_TRUE(upstream.socket.connect(address));
        ASSERT_TRUE(upstream.socket.setNonBlocking(true));
        tunnelling = true;
    }
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes run 3, 10, 17 and so on, wrapping after 255 to 6, so a lost or shifted byte shows up
// in a comparison.
Bytes pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t k = 0; k < size; ++k) b[k] = static_cast<unsigned char>(k * 7 + 3);
    return b;
}

class SockTransitionTest : public ::testing::Test {
protected:
    // The headless platform is reset before the transport is made, so no clock change of an
    // earlier test carries over. The callbacks only record, and the tests compare the records.
    void SetUp() override {
        Headless::reset();
        transport = std::make_unique<cSockTransition>();
        transport->setConnectResultCallback([this](Int connection, Int result) { results.push_back({connection, result}); });
        transport->setPacketReceivedCallback([this](Int connection, iArch& packet) {
            Bytes bytes(packet.getSize());
            // The packet is copied out inside the callback. An empty one is skipped here, since
            // data() of an empty vector may be null, but it is still recorded.
            if (!bytes.empty()) packet.transfer(bytes.data(), static_cast<UInt>(bytes.size()));
            packets[connection].push_back(bytes);
        });
    }

    // Runs frames (and the test peers between them) until done holds; false after about 5 s.
    Bool pump(const std::function<Bool()>& done, const std::vector<std::function<void()>>& peers = {}) {
        for (int k = 0; k < 5000; ++k) {
            transport->process();
            for (const auto& step : peers) step();
            if (done()) return true;
            // Gives the system real time to move bytes across the loopback.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Bool reported(Int connection, Int result) const {
        for (const auto& r : results)
            if (r.first == connection && r.second == result) return true;
        return false;
    }

    std::unique_ptr<cSockTransition> transport;
    std::vector<std::pair<Int, Int>> results;
    std::map<Int, std::vector<Bytes>> packets;
};

} // namespace

// The sizes 0, 1 and 65535 are the ends of what a two-byte length can express. The last short
// packet shows that the stream is still in step after the largest one.
TEST_F(SockTransitionTest, directPacketsComeBackWholeAndInOrder) {
    sEchoServer echo;
    transport->init("127.0.0.1", echo.listener.port);
    EXPECT_EQ(cSockTransition::instance(), transport.get());
    const Int id = transport->connect();
    const std::vector<Bytes> sent = {Bytes {}, Bytes {42}, pattern(1000), pattern(65535), bytesOf("last")};
    for (const Bytes& p : sent) EXPECT_TRUE(transport->send(id, p));   // queued before the connection is made
    ASSERT_TRUE(pump([&] { return packets[id].size() == sent.size(); }, {[&] { echo.step(); }}));
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, 0}}));
    EXPECT_TRUE(transport->isConnected(id));
    EXPECT_EQ(packets[id], sent);
}

TEST_F(SockTransitionTest, throughTheProxyTheTunnelCarriesThePackets) {
    sEchoServer echo;
    sTestProxy proxy;
    proxy.answer = "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n";
    // The explicit count of 4 is needed because the literal holds a zero byte, at which the string
    // would otherwise end.
    proxy.extra = std::string("\x02\x00hi", 4);   // a packet right behind the blank line
    proxy.tunnel = true;
    transport->init("localhost", echo.listener.port, {"127.0.0.1", proxy.listener.port, true});
    const Int id = transport->connect();
    transport->send(id, bytesOf("through"));
    ASSERT_TRUE(pump([&] { return packets[id].size() == 2; }, {[&] { proxy.step(); }, [&] { echo.step(); }}));
    EXPECT_EQ(proxy.request, "CONNECT localhost:" + std::to_string(echo.listener.port) + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, 0}}));
    // The packet that came with the proxy's answer is delivered first, before the echo of what was
    // sent.
    EXPECT_EQ(packets[id], (std::vector<Bytes> {bytesOf("hi"), bytesOf("through")}));
}

TEST_F(SockTransitionTest, onlyAStatus200LineOpensTheTunnel) {
    const char* refused[] = {
        "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n",
        "HTTP/1.0 403 Forbidden\r\nVia: 1.1 gate 200\r\n\r\n",   // " 200" elsewhere is no success
        "HTTP/1.0 2000 OK\r\n\r\n",
    };
    for (const char* answer : refused) {
        SCOPED_TRACE(answer);
        sTestProxy proxy;
        proxy.answer = answer;
        // Each round has its own proxy on a new port, so the transport is pointed at it again.
        transport->init("example.com", 443, {"127.0.0.1", proxy.listener.port, true});
        // A result left over from the round before would end the wait below at once.
        results.clear();
        const Int id = transport->connect();
        ASSERT_TRUE(pump([&] { return !results.empty(); }, {[&] { proxy.step(); }}));
        // The host goes to the proxy as a name, not as an address.
        EXPECT_EQ(proxy.request, "CONNECT example.com:443 HTTP/1.0\r\n\r\n");
        EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, -1}}));
        EXPECT_FALSE(transport->isConnected(id));
    }
}

// Accepted is "HTTP/", digit, dot, digit, one blank and exactly 200, then either the line end or a
// blank with a reason, and a blank line that closes the header. A 200 anywhere else does not
// count.
TEST(SockTransitionAnswer, statusLineIsParsedStrictly) {
    struct sCase {
        const char* answer;
        Bool accepted;
    };
    const sCase cases[] = {
        {"HTTP/1.0 200 Connection established\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nProxy-Agent: x\r\n\r\n", true},
        {"HTTP/1.1 200\r\n\r\n", true},
        {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", false},
        {"HTTP/1.0 403 Forbidden 200\r\n\r\n", false},
        {"HTTP/1.0 403 Forbidden\r\nX: 200\r\n\r\n", false},
        {"XHTTP/1.0 200 OK\r\n\r\n", false},
        {" HTTP/1.0 200 OK\r\n\r\n", false},
        {"HTTP/1.0  200 OK\r\n\r\n", false},
        {"HTTP/1.0 2000\r\n\r\n", false},
        {"HTTP/1.0 200OK\r\n\r\n", false},
        {"HTTP/x.0 200 OK\r\n\r\n", false},
        {"HTTP/1.0 200 OK\n\n", false},             // bare line feeds
        {"HTTP/1.0 200 O\rK\r\n\r\n", false},       // a CR inside the reason
        {"HTTP/1.0 200 OK\r\n", false},             // no blank line yet
        {"", false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cSockTransition::isProxyAnswerAccepted(c.answer), c.accepted) << '"' << c.answer << '"';
}

// Letters, digits, hyphens and single dots between labels pass, as does one dot at the end. Ports,
// brackets, blanks, line breaks and bytes beyond ASCII do not.
TEST(SockTransitionHost, onlyHostNamesAreTaken) {
    const char* good[] = {"localhost", "example.com", "example.com.", "10.0.0.1", "my-host.example.org", "A1"};
    const char* bad[] = {"", ".", "evil.com\r\nX-Injected: 1", "evil.com\n", "a b", "host:80", "a..b",
                         ".a", "under_score", "caf\xe9", "a/b", "[::1]"};
    for (const char* h : good) EXPECT_TRUE(cSockTransition::isHostName(h)) << h;
    for (const char* h : bad) EXPECT_FALSE(cSockTransition::isHostName(h)) << h;
    // A label between dots may have 63 characters, but not 64.
    EXPECT_FALSE(cSockTransition::isHostName(std::string(64, 'a') + ".com"));
    EXPECT_TRUE(cSockTransition::isHostName(std::string(63, 'a') + ".com"));
    EXPECT_FALSE(cSockTransition::isHostName(std::string(254, 'a')));
}

// The host is written into the CONNECT line, where a line break would start a header or a second
// request of its own. So init throws on such a name.
TEST_F(SockTransitionTest, aHostWithALineBreakNeverReachesTheProxy) {
    sTestProxy proxy;
    proxy.answer = "HTTP/1.0 200 OK\r\n\r\n";
    transport->init("good.example", 80, {"127.0.0.1", proxy.listener.port, true});
    try {
        transport->init("evil.example:80 HTTP/1.0\r\nX-Injected: 1\r\n\r\nCONNECT other.example", 80,
                        {"127.0.0.1", proxy.listener.port, true});
        FAIL() << "the host was taken";
    } catch (const cString& e) {
        EXPECT_EQ(e, "Invalid host name.\nvoid cSockTransition::init(const String &host, UInt16 port, const sProxySettings &proxy)");
    }
    // The refused init changed nothing: the earlier target is the one asked for.
    const Int id = transport->connect();
    ASSERT_TRUE(pump([&] { return !results.empty(); }, {[&] { proxy.step(); }}));
    EXPECT_EQ(proxy.request, "CONNECT good.example:80 HTTP/1.0\r\n\r\n");
    // The proxy's 200 alone makes the connection count as made. No tunnel is open behind it in
    // this test.
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, 0}}));
}

TEST_F(SockTransitionTest, aSilentProxyFailsAfterTenSeconds) {
    sTestProxy proxy;   // answers nothing
    transport->init("example.com", 443, {"127.0.0.1", proxy.listener.port, true});
    const Int id = transport->connect();
    // The proxy is stepped by hand here: its own step() would take the request out of client.in,
    // and the condition would never hold.
    ASSERT_TRUE(pump([&] { return proxy.client.in.find("\r\n\r\n") != std::string::npos; }, {[&] {
        if (!proxy.hasClient) proxy.hasClient = proxy.listener.accept(proxy.client);
        if (proxy.hasClient) proxy.client.step();
    }}));
    // The clock is moved by hand instead of waiting. 9999 ms after the request there is still no
    // result, and the next millisecond reaches the limit.
    Headless::clock().m_now += 9999;
    transport->process();
    EXPECT_TRUE(results.empty());
    Headless::clock().m_now += 1;
    transport->process();
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, -1}}));
    EXPECT_EQ(transport->getLastError(), cSocket::ERR_TIMED_OUT);
}

TEST_F(SockTransitionTest, aRefusedConnectionIsReported) {
    UInt16 port = 0;
    {
        // Borrows a port and gives it back at the end of the block, so the connect below goes to a
        // port where this listener no longer answers.
        sListener closedSoon;
        port = closedSoon.port;
    }
    transport->init("127.0.0.1", port);
    const Int id = transport->connect();
    ASSERT_TRUE(pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, -1}}));
    EXPECT_EQ(transport->getLastError(), cSocket::ERR_CONN_REFUSED);
}

TEST_F(SockTransitionTest, aPeerThatClosesLosesTheConnection) {
    sEchoServer echo;
    transport->init("127.0.0.1", echo.listener.port);
    const Int id = transport->connect();
    // Both conditions are needed. The system can complete the connection before the echo server
    // accepts it, and clearing an empty list would close nothing.
    ASSERT_TRUE(pump([&] { return !echo.peers.empty() && transport->isConnected(id); }, {[&] { echo.step(); }}));
    echo.peers.clear();   // closes the peer's socket
    ASSERT_TRUE(pump([&] { return results.size() == 2; }));
    // The loss comes as a second result for the same connection, 0 first and then -1.
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, 0}, {id, -1}}));
    EXPECT_FALSE(transport->isConnected(id));
    // Sending on a lost connection returns false and does not throw.
    EXPECT_FALSE(transport->send(id, bytesOf("gone")));
}

TEST_F(SockTransitionTest, aPacketArrivingByteByByteIsDeliveredWhole) {
    sListener listener;
    sPeer server;
    transport->init("127.0.0.1", listener.port);
    const Int id = transport->connect();
    Bool accepted = false;
    ASSERT_TRUE(pump([&] {
        // Accepting is part of the condition, so it is tried again after every frame until it
        // succeeds.
        if (!accepted) accepted = listener.accept(server);
        return accepted && transport->isConnected(id);
    }));
    // Two packets in wire form: the length 5 with its low byte first, the five letters, then a
    // length of 0 with nothing behind it. That makes nine bytes.
    const std::string wire = std::string("\x05\x00", 2) + "hello" + std::string("\x00\x00", 2);
    for (char byte : wire) {
        ASSERT_TRUE(server.socket.sendAll(&byte, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Processing after each byte makes the transport meet half a length and a partly received
        // body, which it must keep until the rest arrives.
        transport->process();
    }
    ASSERT_TRUE(pump([&] { return packets[id].size() == 2; }));
    EXPECT_EQ(packets[id], (std::vector<Bytes> {bytesOf("hello"), Bytes {}}));
}

TEST_F(SockTransitionTest, aListenerTakesConnectionsAndWritesTheLengthFirst) {
    // Port 0 again leaves the choice to the system, so the real port is asked for after listen().
    transport->init("127.0.0.1", 0);
    ASSERT_TRUE(transport->listen());
    const UInt16 port = transport->getListenPort();
    ASSERT_NE(port, 0);
    sPeer client;
    ASSERT_TRUE(client.socket.create());
    // A blocking connect can finish before the transport accepts, since the system queues it for
    // the listening socket.
    ASSERT_TRUE(client.socket.connect(cNetAddrIn("127.0.0.1", port)));
    ASSERT_TRUE(client.socket.setNonBlocking(true));
    client.out = std::string("\x02\x00ok", 4);
    ASSERT_TRUE(pump([&] { return !packets.empty(); }, {[&] { client.step(); }}));
    // An ASSERT, because the next lines read results[0]. That entry is how the test learns the
    // number given to the accepted connection.
    ASSERT_EQ(results.size(), 1u);
    const Int id = results[0].first;
    EXPECT_EQ(results[0].second, 0);
    EXPECT_EQ(packets[id], std::vector<Bytes> {bytesOf("ok")});

    ASSERT_TRUE(transport->send(id, pattern(300)));
    ASSERT_TRUE(pump([&] { return client.in.size() >= 302; }, {[&] { client.step(); }}));
    // The length 300 is 0x012C, sent low byte first as 44 and 1. With the payload that makes the
    // 302 bytes awaited above.
    Bytes expected {300 & 0xFF, 300 >> 8};
    const Bytes payload = pattern(300);
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(bytesOf(client.in), expected);
}

// A test connection reports its result like a normal one, but is already closed by the time the
// test looks, so nothing can be sent on it.
TEST_F(SockTransitionTest, aTestConnectionReportsAndIsDropped) {
    sListener listener;
    transport->init("127.0.0.1", listener.port);
    const Int id = transport->testConnection();
    ASSERT_TRUE(pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<std::pair<Int, Int>> {{id, 0}}));
    EXPECT_FALSE(transport->isConnected(id));
    EXPECT_FALSE(transport->send(id, Bytes {1}));
}

// 65535 is the largest value the two-byte length can hold. One byte more throws, while a
// connection number that does not exist only gives false.
TEST_F(SockTransitionTest, packetsAreLimitedTo65535Bytes) {
    sEchoServer echo;
    transport->init("127.0.0.1", echo.listener.port);
    const Int id = transport->connect();
    EXPECT_TRUE(transport->send(id, pattern(65535)));
    EXPECT_THROW(transport->send(id, pattern(65536)), cString);
    EXPECT_FALSE(transport->send(id + 1, Bytes {1}));
}

TEST_F(SockTransitionTest, aCallbackMayCloseTheTransport) {
    sEchoServer echo;
    transport->init("127.0.0.1", echo.listener.port);
    // Replaces the recording callback of SetUp. It closes the transport from inside process(),
    // possibly with the second packet already received, so the delivery must cope with its
    // connection disappearing.
    transport->setPacketReceivedCallback([&](Int, iArch&) { transport->close(); });
    const Int id = transport->connect();
    transport->send(id, bytesOf("one"));
    transport->send(id, bytesOf("two"));
    ASSERT_TRUE(pump([&] { return !transport->isActive(); }, {[&] { echo.step(); }}));
    EXPECT_FALSE(transport->isConnected(id));
    transport->process();   // nothing left to do
}

TEST(NetAddrIn, textForms) {
    cNetAddrIn a;
    EXPECT_TRUE(a.setAddressWithPort("10.0.0.1:80"));
    EXPECT_EQ(a.toString(), "10.0.0.1");
    EXPECT_EQ(a.getPort(), 80);
    for (const char* bad : {"10.0.0.1:", "10.0.0.1", ":80", "10.0.0.1:65536", "10.0.0.1:8a", "1.2.3:80",
                            "1.2.3.4.5:80", "256.0.0.1:80", "localhost:80"}) {
        // A new address for each text, so the checks below prove that a refused text changes
        // neither host nor port.
        cNetAddrIn b("1.2.3.4", 5);
        EXPECT_FALSE(b.setAddressWithPort(bad)) << bad;
        EXPECT_EQ(b.toString(), "1.2.3.4") << bad;
        EXPECT_EQ(b.getPort(), 5) << bad;
    }
    // A host name with a port is resolved as host and service instead.
    EXPECT_TRUE(a.setHostWithService("localhost:8080"));
    EXPECT_EQ(a.toString(), "127.0.0.1");
    EXPECT_EQ(a.getPort(), 8080);
    // Without a colon and a port there is no service to resolve, so the text is refused.
    EXPECT_FALSE(a.setHostWithService("localhost"));

    EXPECT_FALSE(a.setPort(""));
    EXPECT_TRUE(a.setPort("65535"));
    EXPECT_EQ(a.getPort(), 65535);
    // Service names come from the system's own table, so this part runs only where http is listed.
    // s_port is in network byte order and needs ntohs before the comparison.
    if (const servent* http = getservbyname("http", "tcp")) {
        EXPECT_TRUE(a.setPort("http"));
        EXPECT_EQ(a.getPort(), ntohs(static_cast<uint16_t>(http->s_port)));
    }
    EXPECT_FALSE(a.setPort("no-such-service-here"));
    EXPECT_FALSE(a.setHost(""));
    EXPECT_FALSE(a.setHost("caf\xe9"));

    // The constructor takes only four plain decimal parts up to 255 and resolves no names. A
    // leading zero or a blank is refused too, and since a constructor has no result to return, it
    // throws.
    for (const char* bad : {"localhost", "1.2.3", "1.2.3.256", "01.2.3.4", "", " 1.2.3.4"}) {
        try {
            cNetAddrIn c(bad, 1);
            ADD_FAILURE() << bad << " was taken";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "0 == EDefaultAddress for cNetAddrIn") << bad;
        }
    }
}
