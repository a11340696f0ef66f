// A file in memory behind the file interface, for tests and fuzz targets: reads and writes at a
// position, growing as it is written.
#pragma once

#include "engine/core/iFile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace TestSupport {

// Reads and writes share one position, so a test that writes and then reads back must seek first.
// Closing is final: sizes, seeks and transfers then give 0, but bytes() still returns what was
// written.
class cMemoryFile : public Engine::iFile {
public:
    cMemoryFile() = default;
    explicit cMemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    UInt getSize() override { return m_open ? static_cast<UInt>(m_bytes.size()) : 0; }
    UInt seek(Long offset, Engine::eSeekFrom origin) override {
        if (!m_open) return 0;
        const long long base = origin == Engine::SF_BEGIN ? 0 : origin == Engine::SF_CURRENT ? static_cast<long long>(m_position) : static_cast<long long>(m_bytes.size());
        // A target before the start leaves the position as it was; one past the end is accepted.
        // With 10 bytes, -3 from the end gives 7, while -11 moves nothing.
        if (base + offset >= 0) m_position = static_cast<std::size_t>(base + offset);
        return static_cast<UInt>(m_position);
    }
    UInt read(void* buffer, UInt count) override {
        if (!m_open || m_position >= m_bytes.size()) return 0;
        const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_position);
        if (n == 0) return 0;
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<UInt>(n);
    }
    UInt write(const void* buffer, UInt count) override {
        if (!m_open || count == 0) return 0;
        // Grows only when the write passes the end, filling any gap left by a seek with zeros: 4
        // bytes, position 6, count 2 gives size 8 with bytes 4 and 5 zero.
        if (m_bytes.size() < m_position + count) m_bytes.resize(m_position + count);
        std::memcpy(m_bytes.data() + m_position, buffer, count);
        m_position += count;
        return count;
    }
    void close() override { m_open = false; }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
    bool m_open = true;
};

} // namespace TestSupport
