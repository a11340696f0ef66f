// Fuzz target: the sound decoders (WAV and Ogg Vorbis, chosen by content) over arbitrary bytes.
#include "platform/codecs/SoundDecoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Platform::sSoundData s = Platform::decodeSound(data, size);
        // What a decoder accepts the mixer can play.
        if ((s.channels != 1 && s.channels != 2) || s.frequency == 0 || s.samples.size() % s.channels != 0) __builtin_trap();
    } catch (const String&) {
        // Damaged: refused with a message, as it should be.
    }
    return 0;
}
