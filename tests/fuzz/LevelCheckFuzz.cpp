// Fuzz target: the check of the level file's elements over arbitrary XML text: every child of the
// root checked as a level, each either passing or refused with a message.
#include "engine/core/XML.h"
#include "game/level/LevelCheck.h"
#include "support/MemoryFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == '>') bytes[0] = ' ';
    TestSupport::cMemoryFile file(bytes);
    try {
        Engine::cXML document(&file, "LevelMap.lvl");
        // One id past the children as well: a level without its element.
        for (UInt k = 0; k <= document.getChildCount() && k < 64; ++k) {
            Engine::iXML* level = nullptr;
            if (!document.get(k, level)) level = nullptr;
            try {
                cLevelCheck::check(level, static_cast<Int>(k));
            } catch (const std::string&) {
                // A faulty level: refused with its message.
            }
        }
    } catch (const std::string&) {
        // Not a document: refused with the parser's message.
    }
    return 0;
}
