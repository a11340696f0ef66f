// The IPv4 socket address and its text forms.
#include "engine/core/NetAddrIn.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {

// Digits only, at most five of them, and at most 65535.
Bool readDecimalPort(const String& text, UInt16& port) {
    // Five digits reach 99999 at most, so the sum cannot overflow. Leading zeros count: "00080" is
    // 80, but "000080" is refused.
    if (text.empty() || text.size() > 5) return false;
    UInt value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<UInt>(c - '0');
    }
    if (value > 65535) return false;
    port = static_cast<UInt16>(value);
    return true;
}

Bool onlyOf(const String& text, const char* allowed) {
    // An empty text passes here; inet_pton is what refuses it.
    return text.find_first_not_of(allowed) == String::npos;
}

} // namespace

cNetAddrIn::cNetAddrIn() {
    // Clears the padding too, and leaves address and port at zero.
    std::memset(&m_address, 0, sizeof(m_address));
    m_address.sin_family = AF_INET;
}

cNetAddrIn::cNetAddrIn(const String& dotted, UInt16 port) : cNetAddrIn() {
    if (!onlyOf(dotted, "0123456789.") || !isDottedAddress(dotted))
        throw std::logic_error("0 == EDefaultAddress for cNetAddrIn");
    // The result needs no test, as isDottedAddress has just parsed the same text.
    inet_pton(AF_INET, dotted.c_str(), &m_address.sin_addr);
    setPort(port);
}

Bool cNetAddrIn::isDottedAddress(const String& text) {
    in_addr a;
    return onlyOf(text, "0123456789.") && inet_pton(AF_INET, text.c_str(), &a) == 1;
}

void cNetAddrIn::setPort(UInt16 port) { m_address.sin_port = htons(port); }

UInt16 cNetAddrIn::getPort() const { return ntohs(m_address.sin_port); }

Bool cNetAddrIn::setPort(const String& text) {
    if (text.empty()) return false;
    UInt16 port = 0;
    // A number out of range, such as "70000", is not refused here but looked up as a service name.
    if (readDecimalPort(text, port)) {
        setPort(port);
        return true;
    }
    // The answer lies in storage a later lookup may overwrite, so the port is copied out at once.
    const servent* service = getservbyname(text.c_str(), "tcp");
    if (!service) return false;
    m_address.sin_port = static_cast<in_port_t>(service->s_port);   // already in network order
    return true;
}

Bool cNetAddrIn::setHost(const String& text) {
    if (isDottedAddress(text)) {
        inet_pton(AF_INET, text.c_str(), &m_address.sin_addr);
        return true;
    }
    if (text.empty()) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Asking for one socket type avoids getting the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    Bool ok = false;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            // Only the address is copied, so a port set earlier stays.
            m_address.sin_addr = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

Bool cNetAddrIn::setAddressWithPort(const String& text) {
    if (!onlyOf(text, "0123456789.:")) return false;
    const auto colon = text.find(':');
    if (colon == String::npos || colon + 1 == text.size()) return false;
    UInt16 port = 0;
    const String address = text.substr(0, colon);
    // A second ":" ends up in the port text and fails there. Both parts are checked before either
    // is stored.
    if (!readDecimalPort(text.substr(colon + 1), port) || !isDottedAddress(address)) return false;
    inet_pton(AF_INET, address.c_str(), &m_address.sin_addr);
    setPort(port);
    return true;
}

Bool cNetAddrIn::setHostWithService(const String& text) {
    const auto colon = text.find(':');
    if (colon == String::npos) return false;
    // setHost may succeed before setPort fails, so both work on a copy that replaces this object
    // only when complete.
    cNetAddrIn resolved(*this);
    if (!resolved.setHost(text.substr(0, colon)) || !resolved.setPort(text.substr(colon + 1))) return false;
    *this = resolved;
    return true;
}

String cNetAddrIn::toString() const {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &m_address.sin_addr, text, sizeof(text));
    return text;
}

} // namespace Engine
