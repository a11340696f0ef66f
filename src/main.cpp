// The process entry: the whole game runs in gameMain, which always returns 0.
#include "game/shell/Entry.h"

int main() { return gameMain(); }
