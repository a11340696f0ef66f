// A small installation for the fuzz targets that read through the file layer: a data root of its
// own (its "sys/constants.xml" naming the application directory and the profiles folder) and a
// per-user data home, both in a temporary directory removed when the process ends. Kept on
// /dev/shm when there is one, since the safe writer syncs what it writes.
#pragma once

#include "engine/core/FileManager.h"
#include "platform/headless/Headless.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace FuzzSupport {

// The whole content of a file, empty when there is none.
inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class cInstall {
public:
    cInstall() {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quorvin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_top = pattern;
        std::filesystem::create_directories(root() / "sys");
        std::filesystem::create_directories(m_top / "home");
        Platform::Headless::paths().m_userDataHome = (m_top / "home").string();
        Platform::Headless::paths().m_executable = (m_top / "bin" / "quorvin").string();
        write(root() / "sys/constants.xml",
              "<constants><game app_directory='Quorvin' window_title='Quorvin' profiles='Profiles' DumpStrings='0'/></constants>");
        s_top = m_top;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(s_top, ec);
        });
    }

    // The data root: the executable's directory followed by "Data".
    std::filesystem::path root() const { return m_top / "bin" / "Data"; }
    // The shared directory the file manager makes in the data home.
    std::filesystem::path common() const { return m_top / "home" / "Quorvin"; }

    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Replaces a file of the shared directory through the file layer, which indexes it and tells the
    // resource cache.
    static void writeShared(const String& name, const std::string& bytes) {
        Engine::iFile* file = Engine::cFileManager::instance()->create(name, true);
        file->write(bytes.data(), static_cast<UInt>(bytes.size()));
        delete file;
    }

    // Deletes every file of a folder of the shared directory (damaged copies among them), so that
    // no run leaves anything for the next.
    static void clearShared(const String& folder) {
        Engine::FILE_NAME_LIST names;
        Engine::cFileManager::instance()->getFilesNames(folder, names);
        for (const String& name : names) Engine::cFileManager::instance()->deleteFile(folder + name);
    }

private:
    std::filesystem::path m_top;
    static inline std::filesystem::path s_top;
};

} // namespace FuzzSupport
