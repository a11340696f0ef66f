// Fuzz target: the point-table reader of the level graph over arbitrary bytes. A table it takes
// must write and read back to the same bytes.
#include "../game/level/graph/GraphFixture.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/String.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    sGraphFixture f;
    Engine::cBufferReader reader(&bytes);
    try {
        f.graph.loadTable(reader);
    } catch (const Engine::cString&) {
        return 0;   // refused with a message, as damaged input should be
    }
    std::vector<unsigned char> first;
    Engine::cBufferWriter writer(&first);
    f.graph.saveTable(writer);
    sGraphFixture again;
    Engine::cBufferReader back(&first);
    again.graph.loadTable(back);
    std::vector<unsigned char> second;
    Engine::cBufferWriter rewriter(&second);
    again.graph.saveTable(rewriter);
    if (second != first) std::abort();
    return 0;
}
