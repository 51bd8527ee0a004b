/*
 * Sends log lines to as many as three places: a capture in memory, standard error and an open
 * file. They share one state object, built on first use, when the environment supplies the level
 * and tells whether standard error is the journal. The capture is served before the level check,
 * so it also receives lines that the other two drop.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

namespace cs::log {
namespace {

// The match is exact and case-sensitive; an unset or unknown value gives Info.
Level initialLevel() {
  const char* env = std::getenv("COUNTERSTEER_LOG");
  if (env && std::strcmp(env, "debug") == 0) return Level::Debug;
  if (env && std::strcmp(env, "warning") == 0) return Level::Warning;
  if (env && std::strcmp(env, "error") == 0) return Level::Error;
  return Level::Info;
}

// Under systemd, standard error is the journal when JOURNAL_STREAM names its device and inode.
bool stderrIsJournal() {
  const char* env = std::getenv("JOURNAL_STREAM");
  struct stat st {};
  if (!env || fstat(2, &st) != 0) return false;
  unsigned long long dev = 0, ino = 0;
  if (std::sscanf(env, "%llu:%llu", &dev, &ino) != 2) return false;
  return dev == static_cast<unsigned long long>(st.st_dev) &&
         ino == static_cast<unsigned long long>(st.st_ino);
}

struct State {
  Level min = initialLevel();
  bool toStderr = true;
  bool journal = stderrIsJournal();
  std::ofstream file;
  Capture* capture = nullptr;
};

// Built on the first call, so logging also works from the constructors of other static objects.
State& state() {
  static State s;
  return s;
}

const char* tag(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void write(Level level, std::string_view line) {
  State& s = state();
  // The debug() template tests the level before it calls here, so debug lines below the minimum do
  // not reach the capture either.
  if (s.capture) s.capture->lines_.emplace_back(line);
  if (level < s.min) return;
  if (s.toStderr) {
    // The journal reads a leading <N> as the line's priority (debug 7, info 6, warning 4, error 3).
    static constexpr const char* kPriority[] = {"<7>", "<6>", "<4>", "<3>"};
    // The level indexes the table, so its order must follow the enum. The length is passed along
    // because a string_view need not end in a null byte.
    std::fprintf(stderr, "%s[%s] %.*s\n", s.journal ? kPriority[static_cast<int>(level)] : "",
                 tag(level), static_cast<int>(line.size()), line.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << tag(level) << "] " << line << '\n';
    // Flushed line by line so that the last lines are not lost in the buffer if the process dies.
    s.file.flush();
  }
}

void setMinLevel(Level level) {
  state().min = level;
}
Level minLevel() {
  return state().min;
}
void setStderr(bool enabled) {
  state().toStderr = enabled;
}

bool openFile(const std::string& dir) {
  State& s = state();
  // open() fails on a stream that is already open, so a change of folder closes the old file
  // first.
  if (s.file.is_open()) s.file.close();
  s.file.open(dir + "/countersteer.log", std::ios::app);
  return s.file.is_open();
}

void closeFile() {
  state().file.close();
}

// Captures nest: the newest takes the lines and its destructor puts the previous one back, so they
// must be destroyed in reverse order of creation.
Capture::Capture() : previous_(state().capture) {
  state().capture = this;
}
Capture::~Capture() {
  state().capture = previous_;
}

bool Capture::contains(std::string_view fragment) const {
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace cs::log
