// One level's saved state: the level id and the bytes the level screen writes and reads through
// the in-memory archives, and the record's form in the profile save file.
#pragma once

#include "engine/core/Types.h"

#include <vector>

namespace Engine {
class cBufferReader;
class cBufferWriter;
class iArch;
} // namespace Engine

class cLevelState {
public:
    // How reading a record ended.
    enum eLoad {
        LOAD_OK,          // the record was read whole
        LOAD_BAD_ID,      // read whole, but its level id is negative: the caller skips it
        LOAD_DAMAGED,     // the input ends inside the record or its byte count cannot be true
    };

    explicit cLevelState(Int _level = -1) : m_level(_level) {}

    Int getLevel() const { return m_level; }
    std::vector<unsigned char>& getBytes() { return m_bytes; }
    const std::vector<unsigned char>& getBytes() const { return m_bytes; }

    // A new archive over the bytes; the caller deletes it.
    Engine::cBufferReader* createReader() const;
    Engine::cBufferWriter* createWriter();

    // The file form: level id, byte count, the bytes, each number 4 bytes little-endian.
    void save(Engine::iArch& _out);
    // Reads the file form. The byte count is checked against the bytes left before anything is
    // allocated. Unless it is read whole the record keeps what it held, and the offset of the failed
    // check from the start of the record is given.
    eLoad load(Engine::iArch& _in, unsigned long long& _failedAt);

private:
    Int m_level;
    std::vector<unsigned char> m_bytes;
};
