// An IPv4 socket address (family, port and address in network byte order: 16 bytes) and the texts
// it is read from: dotted addresses, ports or service names, host names, "address:port".
#pragma once

#include "engine/core/Types.h"

#include <netinet/in.h>

namespace Engine {

class cNetAddrIn {
public:
    // 0.0.0.0, port 0.
    cNetAddrIn();
    // A dotted address made only of digits and "."; anything else throws the logic error
    // "0 == EDefaultAddress for cNetAddrIn".
    cNetAddrIn(const String& dotted, UInt16 port);
    explicit cNetAddrIn(const sockaddr_in& address) : m_address(address) {}

    // A decimal port from 0 to 65535, otherwise the port of the named TCP service. False for an
    // empty text or an unknown service; the port then stays.
    Bool setPort(const String& text);
    void setPort(UInt16 port);
    UInt16 getPort() const;

    // A dotted address, or for a plain ASCII text the first IPv4 address that name resolution
    // finds. False when neither gives one; the address then stays.
    Bool setHost(const String& text);

    // "address:port": only digits, "." and ":", a ":" that is not last, a decimal port below 65536
    // and a valid dotted address before it. False otherwise, and nothing changes.
    Bool setAddressWithPort(const String& text);
    // "host:service", each part as setHost and setPort read it. False, and nothing changes, when
    // the ":" is missing or either part does not resolve.
    Bool setHostWithService(const String& text);

    // The dotted form of the address.
    String toString() const;

    const sockaddr_in& get() const { return m_address; }
    sockaddr_in& get() { return m_address; }

    // A dotted IPv4 address of four decimal parts from 0 to 255.
    static Bool isDottedAddress(const String& text);

private:
    sockaddr_in m_address;
};

static_assert(sizeof(sockaddr_in) == 16, "an IPv4 socket address is 16 bytes");

} // namespace Engine
