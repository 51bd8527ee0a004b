#pragma once
// Runs the game in a window until the player quits; the frontend provides it.

#include <functional>

#include "app/game.h"

namespace cs::app {

// Whether this build can open a window at all.
bool windowAvailable();
// Runs the started game in a window; returns the exit status.
int runWindowed(Game& game);
// Runs `script` (which drives the game's frames) with a window attached, so every frame is
// drawn and the script's screenshot command works. Returns the script's status, or 1 when no
// window could be opened.
int runScriptInWindow(Game& game, const std::function<int()>& script);

}  // namespace cs::app
