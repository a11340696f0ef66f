// Fuzz target: the profile save file's reader over arbitrary bytes. What it keeps must write out and
// read back to the same image without a problem, and a file read without a problem must begin with
// exactly the image of what was kept, but for the award records' reserved words, which are written
// as 0 (bytes after the last level record are ignored).
#include "game/shell/SaveFile.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    cSaveFile save;
    save.read(bytes);
    const std::vector<unsigned char> image = save.write();
    if (save.getProblems().empty()) {
        std::vector<unsigned char> expected = bytes;
        for (std::size_t k = 0; k < save.m_awards.size(); ++k) {
            std::fill_n(expected.begin() + 8 + 24 * static_cast<std::ptrdiff_t>(k), 4, 0);
        }
        if (image.size() > expected.size() || !std::equal(image.begin(), image.end(), expected.begin())) std::abort();
    }
    cSaveFile again;
    again.read(image);
    if (!again.getProblems().empty() || again.write() != image) std::abort();
    if (again.m_levels.size() != save.m_levels.size() || again.m_awards.size() != save.m_awards.size()) std::abort();
    return 0;
}
