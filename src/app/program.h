#pragma once
// The countersteer program as a function, so tests can run it whole.

#include <iosfwd>
#include <string>
#include <vector>

namespace cs::app {

// Parses the command line, opens the data folder, log and store, builds the game and runs it in
// a window or headless. Returns the exit status: 0 fine, 1 an expectation failed or the store
// could not be opened, 2 a bad command line or script.
int runProgram(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace cs::app
