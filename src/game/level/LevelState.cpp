// One level's saved state and its record in the profile save file.
#include "game/level/LevelState.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"

using namespace Engine;

cBufferReader* cLevelState::createReader() const { return new cBufferReader(&m_bytes); }

cBufferWriter* cLevelState::createWriter() { return new cBufferWriter(&m_bytes); }

void cLevelState::save(iArch& _out) {
    Int level = m_level;
    Int count = static_cast<Int>(m_bytes.size());
    _out << level << count;
    if (count > 0) _out.transfer(m_bytes.data(), static_cast<UInt>(count));
}

cLevelState::eLoad cLevelState::load(iArch& _in, unsigned long long& _failedAt) {
    // Two numbers first: fewer bytes than that is damage, whatever a partial read would give.
    _failedAt = 0;
    if (_in.bytesLeft() < 8) return LOAD_DAMAGED;
    Int level = -1;
    Int count = 0;
    _in << level << count;
    _failedAt = 4;
    if (count < 0 || static_cast<unsigned long long>(count) > _in.bytesLeft()) return LOAD_DAMAGED;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    if (count > 0) _in.transfer(bytes.data(), static_cast<UInt>(count));
    if (level < 0) {
        _failedAt = 0;
        return LOAD_BAD_ID;
    }
    m_level = level;
    m_bytes = std::move(bytes);
    return LOAD_OK;
}
