#include "app/window_main.h"

#include <iostream>

#include "app/quit_signal.h"
#include "frontend/window_app.h"
#include "platform/core/log.h"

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
  // SIGTERM or SIGINT ends the windowed game by its quit path, which saves.
  fo.stopRequested = quitSignalled;
  const int status = frontend::runWindowed(game.engine(), fo, std::cerr);
  if (quitSignalled()) log::info("Stopped by signal ", quitSignalNumber());
  return status;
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
