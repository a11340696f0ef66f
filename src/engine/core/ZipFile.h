// One entry of a zip pack behind the file interface, read-only, and the walk over a pack's entries
// with which the file index lists packs.
#pragma once

#include "engine/core/iFile.h"

namespace Engine {

// Names the pack that a zip entry is read from.
struct cZipWrapper {
    using ZIP_DIR = String;   // the pack file's path
};

class cZipFile : public iFile {
public:
    // An opened pack positioned on one entry, for the walk below.
    using ZIP_FILE = void*;

    // Opens the pack itself (several entries of one pack may be open at once, each with its own
    // handle), finds the entry without regard to letter case and opens it for reading.
    cZipFile(const cZipWrapper::ZIP_DIR& zip_dir, const String& file_name);
    ~cZipFile() override;

    // The entry's uncompressed size.
    UInt getSize() override;
    // Within the uncompressed data, clamped to [0, size]; from the end means size + offset. Going
    // backwards restarts the decompression and skips forward.
    UInt seek(Long offset, eSeekFrom origin) override;
    // Decompresses up to count bytes; 0 at the end and on a damaged entry. The read that reaches the
    // end checks the entry's CRC: on a mismatch it delivers nothing, and neither does any later read
    // until a seek starts the entry again.
    UInt read(void* buffer, UInt count) override;
    // Packs are read-only: nothing is written.
    UInt write(const void* buffer, UInt count) override;
    void close() override;

    // The walk: entry names as stored (with "/" separators; directory entries end with "/"), in the
    // pack's central-directory order.
    static ZIP_FILE findOpen(const String& path);
    // False when the pack has no entry.
    static Bool findFirstFile(ZIP_FILE zip_find, String& file_name);
    // False after the last entry.
    static Bool findNextFile(ZIP_FILE zip_find, String& file_name);
    static void findClose(ZIP_FILE zip_find);

private:
    void* m_pack = nullptr;
    UInt m_size = 0;
    UInt m_position = 0;
    UInt m_expectedCrc = 0;   // as the pack records it
    UInt m_crc = 0;           // of what has been read from the entry's start
    Bool m_damaged = false;   // the checksum did not match at the end
};

} // namespace Engine
