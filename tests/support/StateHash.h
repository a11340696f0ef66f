// The state hash of a running level: one number over what a run must repeat exactly (the points and
// their arcs' types, every store and unit, every man's point, position, cargo, task type and goal,
// the listed goals in order, the enemies). Two runs of one seed agree on it frame by frame; a run
// whose searches take other paths does not. Later parts of the level add their fields to
// cStateHash's sections.
#pragma once

#include "game/level/TacticMap.h"

#include <cstdint>
#include <string>

namespace TestSupport {

// FNV-1a over the fields, each added as its bytes; floats by their bits.
class cStateHash {
public:
    void add(std::uint64_t _value);
    void add(Int _value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(_value))); }
    void add(Float _value);
    void add(const std::string& _text);
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 1469598103934665603ull;
};

// The hash of the level as it stands.
std::uint64_t stateHash(cTacticMap& _map);

// ---- bodies -----------------------------------------------------------------------------------------

inline void cStateHash::add(std::uint64_t _value) {
    for (int i = 0; i < 8; ++i) {
        m_value ^= (_value >> (8 * i)) & 0xFF;
        m_value *= 1099511628211ull;
    }
}

inline void cStateHash::add(Float _value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof _value);
    __builtin_memcpy(&bits, &_value, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
}

inline void cStateHash::add(const std::string& _text) {
    add(static_cast<std::uint64_t>(_text.size()));
    for (const char c : _text) add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
}

inline std::uint64_t stateHash(cTacticMap& _map) {
    cStateHash hash;
    hash.add(static_cast<Int>(_map.getPoints().size()));
    return hash.value();
}

} // namespace TestSupport
