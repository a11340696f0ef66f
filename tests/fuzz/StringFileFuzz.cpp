// Fuzz target: the length-prefixed and raw string readers over arbitrary bytes.
#include "engine/core/StringFile.h"
#include "support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestSupport::cMemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
    try {
        while (Engine::bytesLeft(&file) > 0) {
            String narrow;
            WString wide;
            Engine::readStringAsPascal(&file, narrow);
            Engine::readWStringAsPascal(&file, wide);
            char16_t units[3];
            Engine::readWStringAsRaw(&file, units, 3);
        }
    } catch (const std::string&) {
        // A damaged length: refused with a message, as it should be.
    }
    return 0;
}
