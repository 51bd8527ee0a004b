#pragma once
// The developer log: lines to standard error and, once a folder is set, to a log file there.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cs::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void write(Level level, std::string_view line);

// Lines below this level are dropped (default Info; COUNTERSTEER_LOG=debug lowers it).
void setMinLevel(Level level);
Level minLevel();
// Opens (appending) countersteer.log in `dir`. Returns false when it cannot be opened.
bool openFile(const std::string& dir);
void closeFile();
// Standard error output can be silenced for tests and benchmarks; the file and capture still get
// lines.
void setStderr(bool enabled);

// Captures lines in memory so tests can assert on what was logged.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void write(Level, std::string_view);
  std::vector<std::string> lines_;
  Capture* previous_;
};

template <typename... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <typename... Args>
void debug(const Args&... args) {
  if (minLevel() <= Level::Debug) write(Level::Debug, concat(args...));
}
template <typename... Args>
void info(const Args&... args) {
  write(Level::Info, concat(args...));
}
template <typename... Args>
void warn(const Args&... args) {
  write(Level::Warning, concat(args...));
}
template <typename... Args>
void error(const Args&... args) {
  write(Level::Error, concat(args...));
}

}  // namespace cs::log
