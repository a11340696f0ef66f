// Fuzz target: a data root holding one pack of arbitrary bytes, indexed by the file manager as at
// start-up (the pack may even hold the constants it reads), and every indexed entry opened and read
// whole.
#include "engine/core/FileManager.h"
#include "engine/core/StringFile.h"
#include "FuzzInstall.h"

#include <cstdint>
#include <memory>

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::cInstall* install = new FuzzSupport::cInstall();
    FuzzSupport::cInstall::write(install->root() / "data.pack", std::string(reinterpret_cast<const char*>(data), size));
    try {
        cFileManager files(install->root().string(), "pack");
        FILE_NAME_LIST names;
        files.getIndexedFilenames("", names, true);
        UInt opened = 0;
        for (const String& name : names) {
            if (++opened > 200) break;
            try {
                std::unique_ptr<iFile> file(files.open(name));
                readWholeFile(file.get(), name);
            } catch (const std::string&) {
                // A damaged entry: refused with a message.
            }
        }
    } catch (const std::string&) {
        // A pack that cannot be walked fails the start with a message.
    }
    return 0;
}
