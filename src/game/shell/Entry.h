// The process entry: start-up, the message loop, the exit-time save and shutdown, under the two
// guards that turn any failure into the error log, the error dialog and an orderly exit.
#pragma once

// Runs the whole game; returns the exit code: 0 after a normal exit (the window closed, the game
// left, a second start handing over), 1 after a fatal error.
int gameMain();

// After the loop: the running level's state, the profile save file and the profile, when a game
// was played; nothing when the game object must not save.
void exitTimeSave();
