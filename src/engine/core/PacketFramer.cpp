// The packet framing of the socket layer's byte stream.
#include "engine/core/PacketFramer.h"

namespace Engine {

std::pair<unsigned char*, std::size_t> cPacketFramer::space() {
    if (m_headerBytes < 2) return {m_header + m_headerBytes, 2 - m_headerBytes};
    if (m_payloadBytes < m_payload.size()) return {m_payload.data() + m_payloadBytes, m_payload.size() - m_payloadBytes};
    return {nullptr, 0};
}

void cPacketFramer::received(std::size_t _count) {
    if (m_headerBytes < 2) {
        m_headerBytes += static_cast<UInt>(_count);
        // The payload is as long as the length says, at most 65535 bytes: no length can reserve more.
        if (m_headerBytes == 2) {
            m_payload.assign(static_cast<std::size_t>(m_header[0] | (m_header[1] << 8)), 0);
            m_payloadBytes = 0;
        }
    } else {
        m_payloadBytes += _count;
    }
}

std::vector<unsigned char> cPacketFramer::takePacket() {
    std::vector<unsigned char> packet;
    packet.swap(m_payload);
    m_headerBytes = 0;
    m_payloadBytes = 0;
    return packet;
}

} // namespace Engine
