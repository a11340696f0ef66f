// The process entry: start-up, the message loop, the exit-time save and shutdown, under the two
// guards that turn any failure into the error log and a clean exit with code 0.
#pragma once

// Runs the whole game; returns the exit code, 0 in every case.
int gameMain();

// After the loop: the running level's state, the profile save file and the profile, when a game
// was played; nothing when the game object must not save.
void exitTimeSave();
