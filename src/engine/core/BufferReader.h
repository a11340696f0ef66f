// The archive that loads from a byte vector. A read that wants more than is left copies what is
// left and records a short read, which a loader takes as a sign of damaged input.
#pragma once

#include "engine/core/Arch.h"

#include <vector>

namespace Engine {

class cBufferReader : public iArch {
public:
    explicit cBufferReader(const std::vector<unsigned char>* bytes) : m_bytes(bytes) { m_mode = MODE_LOADING; }
    void transfer(void* data, UInt bytes) override;
    UInt getSize() override { return static_cast<UInt>(m_bytes->size()); }
    Bool atEnd() override { return m_position >= m_bytes->size(); }
    void setPosition(UInt position) override { m_position = position; }
    unsigned long long bytesLeft() override { return m_position < m_bytes->size() ? m_bytes->size() - m_position : 0; }

    // True once a read asked for more bytes than were left.
    Bool isShortRead() const { return m_shortRead; }

private:
    const std::vector<unsigned char>* m_bytes;
    std::size_t m_position = 0;
    Bool m_shortRead = false;
};

} // namespace Engine
