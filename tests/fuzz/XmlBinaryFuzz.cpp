// Fuzz target: the binary form reader over arbitrary bytes, and the writer over what it built.
#include "engine/core/XML.h"
#include "support/MemoryFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = ">" + std::string(reinterpret_cast<const char*>(data), size);
    TestSupport::cMemoryFile file(bytes);
    try {
        Engine::cXML document(&file, "fuzz.xml");
        // What was read writes back to a form that reads as the same tree.
        TestSupport::cMemoryFile copy;
        document.writeBinary(&copy, true);
        TestSupport::cMemoryFile again(copy.bytes());
        Engine::cXML reread(&again, "fuzz.xml");
        TestSupport::cMemoryFile second;
        reread.writeBinary(&second, true);
        if (second.bytes() != copy.bytes()) std::abort();
    } catch (const std::string&) {
        // Damaged: refused with a message.
    }
    return 0;
}
