// A temporary directory for one test, removed with everything in it afterwards; optionally the
// current directory while it lives.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport {

// Ties a uniquely named directory to an object's lifetime, while two free functions beside it
// carry whole files to and from strings in binary mode, so bytes pass unchanged.
class cTempDir {
public:
    explicit cTempDir(bool enter = false) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvin-unit-XXXXXX").string();
        // mkdtemp overwrites the six X's in place with the unique suffix, so the path is taken
        // from pattern only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        if (enter) {
            m_previous = std::filesystem::current_path();
            std::filesystem::current_path(m_path);
        }
    }
    ~cTempDir() {
        std::error_code ec;
        // Stepping back out comes before the removal, so the process is not left in a deleted
        // directory; the error_code overloads report failures without throwing from the
        // destructor.
        if (!m_previous.empty()) std::filesystem::current_path(m_previous, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // The stream creates the file but not its directories; an existing file is replaced.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace TestSupport
