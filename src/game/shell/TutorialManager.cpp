// The tutorial tips' states in the profile save file.
#include "game/shell/TutorialManager.h"

#include "engine/core/Arch.h"

void cTutorialManager::save(Engine::iArch& _out) {
    for (Int& state : m_states) _out << state;
}

void cTutorialManager::load(Engine::iArch& _in) {
    for (Int& state : m_states) _in << state;
}
