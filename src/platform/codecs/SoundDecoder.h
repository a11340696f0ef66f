// Sound file decoding, whole and from memory, by content: WAV (8, 16, 24 and 32-bit integer and
// 32 and 64-bit float samples) by our own reader, Ogg Vorbis through libvorbisfile.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

struct sSoundData {
    UInt frequency = 0;                 // frames per second of the file
    UInt channels = 0;                  // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved when stereo

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Each throws a narrow message saying what is wrong when the data is not a sound file it reads, is
// damaged, or is longer than a sound may be.
sSoundData decodeSound(const void* data, std::size_t size);
sSoundData decodeWav(const void* data, std::size_t size);
sSoundData decodeOggVorbis(const void* data, std::size_t size);

} // namespace Platform
