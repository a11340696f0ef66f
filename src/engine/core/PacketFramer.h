// The packet framing of the socket layer's byte stream: each packet is a 16-bit little-endian
// length followed by that many bytes of payload.
#pragma once

#include "engine/core/Types.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

class cPacketFramer {
public:
    // Where the next bytes of the stream go and at most how many (the rest of the length or of the
    // payload); nothing while a whole packet waits to be taken.
    std::pair<unsigned char*, std::size_t> space();
    // Takes that many bytes, just written at the start of space().
    void received(std::size_t _count);
    Bool hasPacket() const { return m_headerBytes == 2 && m_payloadBytes == m_payload.size(); }
    // Hands over the whole packet's payload and starts the next packet.
    std::vector<unsigned char> takePacket();

private:
    unsigned char m_header[2] = {0, 0};
    UInt m_headerBytes = 0;
    std::vector<unsigned char> m_payload;
    std::size_t m_payloadBytes = 0;
};

} // namespace Engine
