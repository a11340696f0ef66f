// Zip pack entries read through minizip's unzip, and the walk over a pack's entry names.
#include "engine/core/ZipFile.h"

#include "engine/core/Guard.h"
#include "platform/CodePage.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace Engine {

namespace {

// Entry names longer than this are cut, the same way for the walk and for the lookup.
constexpr UInt kMaxEntryName = 255;

// minizip's case-insensitive name comparison.
constexpr int kIgnoreCase = 2;

// An archive without entries is nothing but its end record ("PK\5\6", zero counts, a comment),
// which minizip cannot find at offset 0: such a pack is recognised here and walked as empty.
Bool isEmptyArchive(const String& path) {
    std::ifstream in(Platform::cp1252ToUtf8(path), std::ios::binary);
    std::string bytes(22 + 65535 + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() < 22 || bytes.compare(0, 4, "PK\x05\x06") != 0) return false;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (std::size_t k = 4; k < 20; ++k) {
        if (byte(k) != 0) return false;
    }
    return bytes.size() == 22u + (byte(20) | byte(21) << 8);
}

// The walk of a pack that has no entries.
char s_emptyPack;

String currentEntryName(unzFile pack, Bool& ok) {
    char name[kMaxEntryName + 1] = {};
    unz_file_info64 info {};
    // minizip ends the name with a zero only when it is shorter than the buffer it is given: the
    // last byte is kept back, so a longer name is cut and still ends.
    ok = unzGetCurrentFileInfo64(pack, &info, name, kMaxEntryName, nullptr, 0, nullptr, 0) == UNZ_OK;
    return ok ? String(name) : String();
}

} // namespace

cZipFile::cZipFile(const cZipWrapper::ZIP_DIR& zip_dir, const String& file_name) {
    guard("cZipFile::cZipFile(const cZipWrapper::ZIP_DIR& zip_dir, const String& file_name)", [&] {
        unzFile pack = unzOpen64(Platform::cp1252ToUtf8(zip_dir).c_str());
        if (!pack) throw cString("Cant't open pack file '" + zip_dir + "'");
        const auto fail = [&](const char* what) {
            unzClose(pack);
            throw cString(String(what) + file_name + "' in the '" + zip_dir + "' pack.");
        };
        if (unzLocateFile(pack, file_name.c_str(), kIgnoreCase) != UNZ_OK) fail("Cant't find file '");
        unz_file_info64 info {};
        // An entry of 4 GiB or more cannot be described by the file interface's sizes.
        if (unzGetCurrentFileInfo64(pack, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > 0xFFFFFFFFull || unzOpenCurrentFile(pack) != UNZ_OK) {
            fail("Cant't open file '");
        }
        m_pack = pack;
        m_size = static_cast<UInt>(info.uncompressed_size);
        m_expectedCrc = static_cast<UInt>(info.crc);
    });
}

cZipFile::~cZipFile() { close(); }

UInt cZipFile::getSize() { return m_pack ? m_size : 0; }

UInt cZipFile::seek(Long offset, eSeekFrom origin) {
    if (!m_pack) return 0;
    const long long base = origin == SF_BEGIN ? 0 : origin == SF_CURRENT ? m_position : m_size;
    long long target = base + offset;
    if (target < 0) target = 0;
    if (target > m_size) target = m_size;
    if (target < m_position || m_damaged) {
        unzCloseCurrentFile(m_pack);
        m_position = 0;
        m_crc = 0;
        m_damaged = false;
        if (unzOpenCurrentFile(m_pack) != UNZ_OK) return 0;
    }
    std::vector<char> skip(16384);
    while (m_position < target) {
        const UInt step = static_cast<UInt>(std::min<long long>(target - m_position, static_cast<long long>(skip.size())));
        if (read(skip.data(), step) == 0) break;
    }
    return m_position;
}

UInt cZipFile::read(void* buffer, UInt count) {
    if (!m_pack || count == 0 || m_damaged) return 0;
    const int n = unzReadCurrentFile(m_pack, buffer, count);
    // A negative result is minizip's error code for a damaged entry: nothing was delivered.
    if (n <= 0) return 0;
    // Every byte from the entry's start passes here (seeking reads through), so at the end the
    // checksum covers the whole entry.
    m_crc = static_cast<UInt>(crc32(m_crc, static_cast<const Bytef*>(buffer), static_cast<uInt>(n)));
    if (m_position + static_cast<UInt>(n) >= m_size && m_crc != m_expectedCrc) {
        // The last piece of a damaged entry is held back, so that no read gets all of it.
        m_damaged = true;
        return 0;
    }
    m_position += static_cast<UInt>(n);
    return static_cast<UInt>(n);
}

UInt cZipFile::write(const void*, UInt) { return 0; }

void cZipFile::close() {
    if (!m_pack) return;
    unzCloseCurrentFile(m_pack);
    unzClose(m_pack);
    m_pack = nullptr;
}

cZipFile::ZIP_FILE cZipFile::findOpen(const String& path) {
    return guard("cZipFile::ZIP_FILE cZipFile::findOpen(const String& path)", [&] {
        unzFile pack = unzOpen64(Platform::cp1252ToUtf8(path).c_str());
        if (pack) return static_cast<ZIP_FILE>(pack);
        if (isEmptyArchive(path)) return static_cast<ZIP_FILE>(&s_emptyPack);
        throw cString(path + " is cannot be opened.");
    });
}

Bool cZipFile::findFirstFile(ZIP_FILE zip_find, String& file_name) {
    return guard("Bool cZipFile::findFirstFile(cZipFile::ZIP_FILE zip_find, String& file_name)", [&] {
        if (zip_find == &s_emptyPack) return false;
        unz_global_info64 global {};
        if (unzGetGlobalInfo64(zip_find, &global) != UNZ_OK) throw "Pack finder raise error during begin of search.";
        if (global.number_entry == 0) return false;
        if (unzGoToFirstFile(zip_find) != UNZ_OK) throw "Pack finder raise error during begin of search.";
        Bool ok = false;
        file_name = currentEntryName(zip_find, ok);
        if (!ok) throw "Pack finder raise error during begin of search. (File name can't be obtained.)";
        return true;
    });
}

Bool cZipFile::findNextFile(ZIP_FILE zip_find, String& file_name) {
    return guard("Bool cZipFile::findNextFile(cZipFile::ZIP_FILE zip_find, String& file_name)", [&] {
        if (zip_find == &s_emptyPack) return false;
        const int result = unzGoToNextFile(zip_find);
        if (result == UNZ_END_OF_LIST_OF_FILE) return false;
        if (result != UNZ_OK) throw "Pack finder raise error during search.";
        Bool ok = false;
        file_name = currentEntryName(zip_find, ok);
        if (!ok) throw "Pack finder raise error during search. (File name can't be obtained.)";
        return true;
    });
}

void cZipFile::findClose(ZIP_FILE zip_find) {
    guard("void cZipFile::findClose(cZipFile::ZIP_FILE zip_find)", [&] {
        if (zip_find != &s_emptyPack && unzClose(zip_find) != UNZ_OK) throw "Error has occurred while closing zip find.";
    });
}

} // namespace Engine
