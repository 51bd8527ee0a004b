#pragma once
// Plays the game in a window: opens it, pumps SDL's events into the engine's input, runs the
// engine's frames, presents and swaps until the game quits. Closing the window runs the engine's
// quit path.

#include <iosfwd>
#include <memory>
#include <string>

#include "frontend/frontend_options.h"

namespace cs::engine {
class Engine;
}

namespace cs::frontend {

// The exit status: 0 after a normal quit, 1 when no window or GL context could be had (the
// reason goes to `err`, one line), 1 also when a requested screenshot could not be saved.
int runWindowed(engine::Engine& engine, const FrontendOptions& options, std::ostream& err);

// A window attached to the engine for as long as it lives: every engine frame pumps the
// window's events into the input, draws and swaps. The automation runner drives frames through
// it, so a script can run in a real window and take screenshots.
class WindowSession {
 public:
  // Null (the reason in `err`, one line) when no window or GL context could be had.
  static std::unique_ptr<WindowSession> open(engine::Engine& engine, const FrontendOptions& options,
                                             std::ostream& err);
  virtual ~WindowSession() = default;
  // Saves what the window shows now.
  virtual bool saveScreenshot(const std::string& file, std::string* error) = 0;
};

// The one line printed when there is no display.
const char* noDisplayMessage();

}  // namespace cs::frontend
