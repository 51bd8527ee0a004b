#include "app/window_main.h"

#include <iostream>

#include "frontend/window_app.h"

namespace cs::app {

bool windowAvailable() {
  return true;
}

int runWindowed(Game& game) {
  frontend::FrontendOptions fo;
  const Options& o = game.options();
  if (!o.screenshot.empty()) {
    fo.screenshotPath = o.screenshot;
    fo.screenshotFrames = o.frames > 0 ? o.frames : 1;
    // The same frames every run, so pictures can be compared.
    fo.fixedFrameTime = 1.0f / 60.0f;
    fo.vsync = false;
    fo.audio = false;
  }
  return frontend::runWindowed(game.engine(), fo, std::cerr);
}

int runScriptInWindow(Game& game, const std::function<int()>& script) {
  frontend::FrontendOptions fo;
  fo.vsync = false;  // the script sets the pace
  std::unique_ptr<frontend::WindowSession> window =
      frontend::WindowSession::open(game.engine(), fo, std::cerr);
  if (!window) return 1;
  return script();
}

}  // namespace cs::app
