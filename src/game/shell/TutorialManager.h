// The tutorial tips: the state of each of the 61 tips kept in the profile save file. Shows none
// yet, so every button may be pressed.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

#include <array>

namespace Engine {
class iArch;
}

class cTutorialManager : public Engine::cSingleton<cTutorialManager> {
public:
    static constexpr Int STATE_COUNT = 61;
    static constexpr Int STATE_NEW = 0;
    static constexpr Int STATE_DONE = 2;
    // The states' size in the save file: one 4-byte number per tip.
    static constexpr UInt STATE_BYTES = STATE_COUNT * 4;

    cTutorialManager() = default;
    ~cTutorialManager() override = default;

    // Every tip new again, for a fresh profile.
    void clearTips() { m_states.fill(STATE_NEW); }
    // True for a tip of 0 to 60 whose state is done; false for any other number.
    Bool isDone(Int _tip) const { return _tip >= 0 && _tip < STATE_COUNT && m_states[static_cast<std::size_t>(_tip)] == STATE_DONE; }
    void setDone(Int _tip) {
        if (_tip >= 0 && _tip < STATE_COUNT) m_states[static_cast<std::size_t>(_tip)] = STATE_DONE;
    }
    Int getState(Int _tip) const { return m_states.at(static_cast<std::size_t>(_tip)); }

    // The 61 states as 4-byte numbers in tip order; the caller checks that the bytes are there.
    void save(Engine::iArch& _out);
    void load(Engine::iArch& _in);

    Bool canPressButton(Engine::cView*) { return true; }

private:
    std::array<Int, STATE_COUNT> m_states {};
};
