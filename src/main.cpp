// The process entry: the whole game runs in gameMain, which answers the exit code.
#include "game/shell/Entry.h"

int main() { return gameMain(); }
