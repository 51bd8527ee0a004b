#include "frontend/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ostream>

#include "frontend/frontend.h"
#include "frontend/gl_window.h"
#include "frontend/input_pump.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace cs::frontend {

const char* noDisplayMessage() {
  return "countersteer: no display found; run it as `xvfb-run scripts/play`, or use --headless";
}

int runWindowed(engine::Engine& engine, const FrontendOptions& options, std::ostream& err) {
  if (!displayAvailable()) {
    err << noDisplayMessage() << '\n';
    return 1;
  }
  std::string why;
  std::unique_ptr<GlWindow> window = GlWindow::open(options, &why);
  if (!window) {
    err << "countersteer: " << why << '\n';
    return 1;
  }
  log::info("Window ", window->width(), "x", window->height(), " on ", window->rendererName());

  Frontend frontend(engine, *window);
  if (!frontend.init(options.audio, &why)) {
    err << "countersteer: " << why << '\n';
    return 1;
  }
  InputPump pump(*window);
  bool minimized = false;
  engine.setInputPump([&](engine::Input& in) {
    pump.pump(in);
    if (pump.closeRequested()) engine.requestQuit();
    if (pump.minimized() != minimized) {
      minimized = pump.minimized();
      engine.setPaused(minimized);
    }
  });
  engine.setPresenter(&frontend);
  engine.app().setLauncher([](const std::string& url) { SDL_OpenURL(url.c_str()); });
  engine.app().setScreenshotHandler([&](const std::string& file, std::string* error) {
    engine::Scene* scene = engine.scene();
    if (!scene) {
      if (error) *error = "no scene";
      return false;
    }
    return writePng(frontend.capture(*scene), file, error);
  });

  int status = 0;
  int frames = 0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (engine.running()) {
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A long stall (a drag of the window, a breakpoint) is not a long frame of the game.
    dt = std::clamp(dt, 0.0f, 0.1f);
    if (options.fixedFrameTime > 0) dt = options.fixedFrameTime;
    engine.runFrame(dt);
    ++frames;
    if (!options.screenshotPath.empty() && frames >= std::max(options.screenshotFrames, 1)) {
      if (!writePng(frontend.readBack(), options.screenshotPath, &why)) {
        err << "countersteer: " << why << '\n';
        status = 1;
      }
      engine.requestQuit();
      break;
    }
    window->swap();
  }
  if (engine.running()) engine.requestQuit();
  engine.setPresenter(nullptr);
  engine.setInputPump(nullptr);
  engine.app().setScreenshotHandler(nullptr);
  engine.app().setLauncher(nullptr);
  if (frontend.glErrors() > 0) log::warn(frontend.glErrors(), " OpenGL errors in this run");
  return status;
}

}  // namespace cs::frontend
