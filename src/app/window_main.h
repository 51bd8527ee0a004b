#pragma once
// Runs the game in a window until the player quits; the frontend provides it.

#include "app/game.h"

namespace cs::app {

// Whether this build can open a window at all.
bool windowAvailable();
// Runs the started game in a window; returns the exit status.
int runWindowed(Game& game);

}  // namespace cs::app
