// Fuzz target: the socket layer's packet framing over a byte stream that arrives in pieces of
// arbitrary sizes. The first byte of the input picks the largest piece; the rest is the stream.
// The packets must be exactly what a plain reading of the lengths gives.
#include "engine/core/PacketFramer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t largest = 1 + data[0] % 64;
    const std::uint8_t* stream = data + 1;
    const std::size_t length = size - 1;

    // The packets as the lengths say, the last one left out when the stream ends inside it.
    std::vector<std::vector<unsigned char>> expected;
    for (std::size_t at = 0; at + 2 <= length;) {
        const std::size_t n = stream[at] | stream[at + 1] << 8;
        if (at + 2 + n > length) break;
        expected.emplace_back(stream + at + 2, stream + at + 2 + n);
        at += 2 + n;
    }

    Engine::cPacketFramer framer;
    std::vector<std::vector<unsigned char>> got;
    std::size_t at = 0;
    std::size_t piece = 0;
    while (at < length) {
        const auto [to, room] = framer.space();
        if (!to || room == 0) __builtin_trap();   // a whole packet is always taken first
        // Piece sizes from 1 to the largest, in turn, as a socket might deliver them.
        const std::size_t n = std::min({room, length - at, 1 + piece++ % largest});
        std::memcpy(to, stream + at, n);
        framer.received(n);
        at += n;
        if (framer.hasPacket()) got.push_back(framer.takePacket());
    }
    if (got != expected) __builtin_trap();
    return 0;
}
