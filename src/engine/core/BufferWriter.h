// The archive that stores into a byte vector: it writes from position 0 over what the vector held
// and grows it by the bytes missing.
#pragma once

#include "engine/core/Arch.h"

#include <vector>

namespace Engine {

class cBufferWriter : public iArch {
public:
    explicit cBufferWriter(std::vector<unsigned char>* bytes) : m_bytes(bytes) { m_mode = MODE_STORING; }
    void transfer(void* data, UInt bytes) override;
    UInt getSize() override { return static_cast<UInt>(m_bytes->size()); }
    void setPosition(UInt position) override { m_position = static_cast<Int>(position); }

private:
    std::vector<unsigned char>* m_bytes;
    Int m_position = 0;
};

} // namespace Engine
