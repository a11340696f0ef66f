// Loading from a byte vector.
#include "engine/core/BufferReader.h"

#include <cstring>

namespace Engine {

// Copies at most the bytes left; on a short read the rest of the destination keeps what it held
// before.
void cBufferReader::transfer(void* data, UInt bytes) {
    const std::size_t left = m_position < m_bytes->size() ? m_bytes->size() - m_position : 0;
    const std::size_t n = bytes < left ? bytes : left;
    if (n < bytes) m_shortRead = true;
    if (n) std::memcpy(data, m_bytes->data() + m_position, n);
    m_position += n;
}

} // namespace Engine
