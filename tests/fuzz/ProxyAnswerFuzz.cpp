// Fuzz target: the texts the socket layer takes from outside: a proxy's answer, a host name and an
// address with its port.
#include "engine/core/NetAddrIn.h"
#include "engine/core/SockTransition.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);
    const Bool accepted = Engine::cSockTransition::isProxyAnswerAccepted(text);
    // An accepted answer starts with its status line and ends with the blank line.
    if (accepted && (text.compare(0, 5, "HTTP/") != 0 || text.compare(text.size() - 4, 4, "\r\n\r\n") != 0)) __builtin_trap();
    if (Engine::cSockTransition::isHostName(text) && text.find_first_of("\r\n :/") != String::npos) __builtin_trap();
    Engine::cNetAddrIn address;
    if (address.setAddressWithPort(text) && text.find(':') == String::npos) __builtin_trap();
    return 0;
}
