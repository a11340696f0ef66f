// Zip packs for tests, written by minizip's zip writer: entries in the order given, deflated or
// stored.
#pragma once

#include <minizip/zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;   // name, content

// Creates the pack at the path and throws std::runtime_error on the first step that fails.
inline void writeZip(const std::string& path, const ZipEntries& entries, bool deflate = true) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("zipOpen64 failed: " + path);
    for (const auto& [name, content] : entries) {
        // Zeroed, so no clock time enters the entry.
        zip_fileinfo info {};
        // The || chain runs open, write and close in that order and skips the rest after a
        // failure.
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, deflate ? Z_DEFLATED : 0,
                                deflate ? Z_DEFAULT_COMPRESSION : 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            // The handle has no destructor to release it, so it is closed before the throw.
            zipClose(zip, nullptr);
            throw std::runtime_error("writing a zip entry failed: " + name);
        }
    }
    // Closing writes the central directory, without which the pack can't be read, so its result
    // counts too.
    if (zipClose(zip, nullptr) != ZIP_OK) throw std::runtime_error("zipClose failed: " + path);
}

} // namespace TestSupport
