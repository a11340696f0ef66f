// Fuzz target: the XML text reader over arbitrary bytes (never the binary form), with every query
// of the tree it builds.
#include "engine/core/XML.h"
#include "support/MemoryFile.h"

#include <cstdint>

namespace {

// Walks the tree through the queries a loader uses.
void walk(Engine::iXML& node, int depth) {
    node.getText();
    node.getFloat();
    node.getDXColor();
    node.getVector2();
    (void)node[u"a"];
    for (UInt k = 0; k < node.getChildCount(); ++k) {
        Engine::iXML* child = nullptr;
        String tag;
        node.get(k, child, &tag);
        Engine::TAG_LIST list;
        node.get(tag, list);
        Int value = 0;
        node.getNode(tag, value);
        if (depth < 300) walk(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == '>') bytes[0] = ' ';
    TestSupport::cMemoryFile file(bytes);
    try {
        Engine::cXML document(&file, "fuzz.xml");
        walk(document, 0);
    } catch (const std::string&) {
        // Not a document: refused with the parser's message.
    }
    return 0;
}
