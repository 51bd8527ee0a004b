#pragma once
// The headless automation mode: reads one command a line and plays the game through the same
// bindings a player's clicks reach. Exit status: 0 every expectation held, 1 an expectation
// failed (each printed), 2 a script error (printed with its line number; the run stops there).

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_line.h"

namespace cs::engine {
class SceneObject;
class Scene;
}  // namespace cs::engine

namespace cs::app {

class Game;

class ScriptRunner {
 public:
  ScriptRunner(Game& game, std::ostream& out, std::ostream& err);

  // Runs the script to its end (or quit, or the first error), then the quit path.
  int run(std::istream& script);
  int runText(std::string_view script);

  // Polled between frames and commands; true ends the run as a quit would (a signal).
  void setStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }

  float frameTime() const { return frameTime_; }
  int failures() const { return failures_; }

 private:
  enum class Outcome { Next, Error, End };

  Outcome execute(const std::vector<ScriptWord>& words);
  Outcome error(const std::string& message);
  bool stopRequested() const;
  void runFrames(long count);
  void runSeconds(double seconds);

  engine::Scene* scene() const;
  // The registered object, or nullptr after printing the error.
  engine::SceneObject* object(const std::string& name);
  std::string textOf(engine::SceneObject& obj, bool* found) const;

  Outcome cmdPress(const std::vector<ScriptWord>& w);
  Outcome cmdSlide(const std::vector<ScriptWord>& w);
  Outcome cmdType(const std::vector<ScriptWord>& w);
  Outcome cmdCall(const std::vector<ScriptWord>& w);
  Outcome cmdText(const std::vector<ScriptWord>& w, bool expect);
  Outcome cmdVisible(const std::vector<ScriptWord>& w, bool expect);
  Outcome cmdField(const std::vector<ScriptWord>& w);
  Outcome cmdSetPref(const std::vector<ScriptWord>& w);
  Outcome cmdPref(const std::vector<ScriptWord>& w);
  Outcome cmdDumpPrefs(const std::vector<ScriptWord>& w);
  Outcome cmdDrive(const std::vector<ScriptWord>& w);
  Outcome cmdAutopilot(const std::vector<ScriptWord>& w);
  Outcome cmdList(const std::vector<ScriptWord>& w, int kind);
  Outcome cmdScreenshot(const std::vector<ScriptWord>& w);

  Game& game_;
  std::ostream& out_;
  std::ostream& err_;
  std::function<bool()> stopCheck_;
  float frameTime_;
  int line_ = 0;
  int failures_ = 0;
};

}  // namespace cs::app
