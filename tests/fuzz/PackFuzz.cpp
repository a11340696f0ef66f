// Fuzz target: a pack made of arbitrary bytes, walked and every entry read whole.
#include "engine/core/StringFile.h"
#include "engine/core/ZipFile.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

// The input goes to disk because the pack reader opens packs by path. One pass collects entry
// names, then each name is opened on its own, so an entry that throws does not stop the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/quorvin-packfuzz-" + std::to_string(getpid()) + ".pack";
    {
        // The inner scope closes the stream, flushing the bytes before the pack is opened;
        // truncation drops the tail of a longer previous input.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<String> names;
    try {
        Engine::cZipFile::ZIP_FILE walk = Engine::cZipFile::findOpen(path);
        try {
            String name;
            // At most 1000 names are kept, which bounds the work per input.
            for (Bool more = Engine::cZipFile::findFirstFile(walk, name); more && names.size() < 1000;
                 more = Engine::cZipFile::findNextFile(walk, name)) {
                names.push_back(name);
            }
        } catch (const std::string&) {
        }
        // Reached even when the walk throws a string, since the inner catch swallows it; names
        // found before that are still read.
        Engine::cZipFile::findClose(walk);
    } catch (const std::string&) {
        // Not a pack, or a damaged one: refused with a message.
    }
    for (const String& name : names) {
        try {
            Engine::cZipFile entry(path, name);
            Engine::readWholeFile(&entry, name);
            // Goes back to the start after the full read, so rewinding is exercised too.
            entry.seek(0, Engine::SF_BEGIN);
            char buffer[16];
            entry.read(buffer, sizeof buffer);
        } catch (const std::string&) {
        }
    }
    unlink(path.c_str());
    return 0;
}
