// The game's sounds by id.
#include "game/shell/GameSounds.h"

void cGameSounds::playImmediately(const String&) {}
