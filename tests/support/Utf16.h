// Reading back the UTF-16LE files the game writes.
#pragma once

#include "platform/Types.h"
#include "support/TempDir.h"

#include <filesystem>

namespace TestSupport {

// The file's text without its byte-order mark; hasMark tells whether the mark was there.
inline WString readUtf16(const std::filesystem::path& path, bool* hasMark = nullptr) {
    const std::string bytes = readFile(path);
    const bool mark = bytes.size() >= 2 && bytes[0] == '\xff' && bytes[1] == '\xfe';
    if (hasMark) *hasMark = mark;
    WString text;
    for (std::size_t k = mark ? 2 : 0; k + 1 < bytes.size(); k += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8));
    }
    return text;
}

} // namespace TestSupport
