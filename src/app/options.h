#pragma once
// The countersteer program's command line.

#include <string>
#include <vector>

namespace cs::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool dev = false;        // developer tools (admin coins and cases)
  std::string script;      // automation script file, "-" for standard input
  std::string dataDir;     // empty: the default data folder
  std::string screenshot;  // save a picture after `frames` frames, then quit (window only)
  int frames = -1;         // -1: not given; headless without a script: frames to run
  std::string verifyRun;   // drive a recorded run file again and report whether it reproduces
  // Override settings.json in the data folder.
  std::string accountServer;
  std::string timeServer;
  std::string caFile;
};

// Parses argv[1..]. On a bad command line: false and a one-line reason in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string* error);

// The --help text.
std::string usageText();

}  // namespace cs::app
