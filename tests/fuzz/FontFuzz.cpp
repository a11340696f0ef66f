// Fuzz target: the bitmap font reader over arbitrary bytes, and lookups of every character.
#include "engine/graphics/Font.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Engine::cFont font("fuzz.fnt", reinterpret_cast<const char*>(data), size);
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            Engine::cFont::COORD g;
            font.getLetter(static_cast<UInt16>(c), g);
            if (font.isCharAvail(static_cast<UInt16>(c)) && font.getGlyphs().empty()) __builtin_trap();
        }
    } catch (const String&) {
        // Damaged: refused with the font's message.
    }
    return 0;
}
