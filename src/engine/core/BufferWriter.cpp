// Storing into a byte vector.
#include "engine/core/BufferWriter.h"

#include <cstring>

namespace Engine {

// Overwrites from the current position, growing the vector when the write ends beyond it, and
// leaves the position after the last byte.
void cBufferWriter::transfer(void* data, UInt bytes) {
    const std::size_t position = m_position > 0 ? static_cast<std::size_t>(m_position) : 0;
    const std::size_t end = position + bytes;
    if (end > m_bytes->size()) m_bytes->resize(end, 0);
    if (bytes) std::memcpy(m_bytes->data() + position, data, bytes);
    m_position = static_cast<Int>(end);
}

} // namespace Engine
