// Fuzz target: the buffer reader over arbitrary bytes, moving every archive operand in turn.
#include "engine/core/BufferReader.h"
#include "engine/core/String.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    Engine::cBufferReader r(&bytes);
    try {
        while (!r.atEnd()) {
            unsigned char uc;
            short s;
            Int i;
            Float f;
            Double d;
            LongLong ll;
            String str;
            WString wstr;
            Vector2 v;
            r << uc << s << i << f << str << d << wstr << ll << v;
        }
    } catch (const Engine::cString&) {
        // A damaged length: refused with a message, as it should be.
    }
    return 0;
}
