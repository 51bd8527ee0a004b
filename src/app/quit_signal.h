#pragma once
// SIGTERM and SIGINT ask the game to quit: the handler only sets a flag, the loop sees it and
// runs the quit path (which saves) before the program ends.

namespace cs::app {

void installQuitSignals();
bool quitSignalled();
// The signal that asked, 0 when none.
int quitSignalNumber();
// For tests.
void resetQuitSignal();

}  // namespace cs::app
