// Reading the little-endian fields of a resource file held in memory: every read first checks that
// the bytes it needs are there (sizes in 64 bits, so no count can wrap), and throws the resource
// readers' "Unexpected end of source" when they are not.
#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <cstring>

namespace Engine {

// The file marker of meshes and animations: the four-character constant 'vrok' as a little-endian
// 32-bit value, so that the file holds the characters "korv".
constexpr UInt kResourceMarker = 0x76726F6Bu;

class cByteSource {
public:
    cByteSource(const char* _data, std::size_t _size, std::size_t _position = 0)
        : m_data(_data), m_size(_size), m_pos(_position) {}

    std::uint64_t left() const { return m_size - m_pos; }
    std::size_t position() const { return m_pos; }
    // Throws unless that many bytes are left.
    void need(std::uint64_t _bytes) const {
        if (_bytes > left()) throw "Unexpected end of source";
    }
    UInt u32() {
        need(4);
        UInt v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(m_data[m_pos + k]);
        m_pos += 4;
        return v;
    }
    UInt16 u16() {
        need(2);
        const UInt16 v = static_cast<UInt16>(
            static_cast<unsigned char>(m_data[m_pos]) | (static_cast<unsigned char>(m_data[m_pos + 1]) << 8));
        m_pos += 2;
        return v;
    }
    Float f32() {
        const UInt bits = u32();
        Float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The next bytes in place; the caller copies them.
    const char* take(std::uint64_t _bytes) {
        need(_bytes);
        const char* p = m_data + m_pos;
        m_pos += static_cast<std::size_t>(_bytes);
        return p;
    }
    // The marker, or "Invalid resource format".
    void marker() {
        if (u32() != kResourceMarker) throw "Invalid resource format";
    }

private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos;
};

} // namespace Engine
