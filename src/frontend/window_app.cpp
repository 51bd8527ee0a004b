/*
 * Opens the window, attaches it to the engine and drives the frames. Opening builds a Session,
 * which hands the engine an input pump, a presenter and the launcher and screenshot handlers; from
 * then on each engine frame reaches the window through those hooks, so neither the loop here nor
 * another caller of runFrame draws by itself. The Session takes the hooks back when it is
 * destroyed, so the engine must outlive it. Failures while opening are written to the error stream
 * and come back as null.
 */
#include "frontend/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>

#include "frontend/frontend.h"
#include "frontend/gl_window.h"
#include "frontend/input_pump.h"
#include "platform/core/idle_memory.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace cs::frontend {

const char* noDisplayMessage() {
  return "countersteer: no display found; run it as `xvfb-run scripts/play`, or use --headless";
}

namespace {

// Draws each frame at the engine's presenting step, then shows it.
class SwappingPresenter : public engine::Presenter {
 public:
  SwappingPresenter(Frontend& frontend, GlWindow& window, const engine::MeshRegistry& meshes)
      : frontend_(frontend), window_(window), meshes_(meshes) {}
  void present(engine::Scene& scene) override {
    frontend_.present(scene);
    window_.swap();
    // Comes after the swap, so the time spent giving memory back does not delay the picture just
    // drawn.
    releaseOnceLoaded();
  }

 private:
  // A scene's first frames make its meshes and compile its shaders; after them the heap the
  // loading freed goes back to the system before the scene's own frames can add to the peak.
  void releaseOnceLoaded() {
    // The registry's generation moves with every scene load.
    if (meshes_.generation() != generation_) {
      generation_ = meshes_.generation();
      framesInScene_ = 0;
    }
    // Lets the release through once per scene: the first frame counts to 1 and returns, the second
    // reaches 2 and goes on, and later ones stop at the left test, which also keeps the counter
    // from growing.
    if (framesInScene_ >= kFramesToLoad || ++framesInScene_ < kFramesToLoad) return;
    const idle_memory::Resident before = idle_memory::resident();
    const auto start = std::chrono::steady_clock::now();
    idle_memory::release();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const idle_memory::Resident after = idle_memory::resident();
    log::debug("Scene loaded: resident ", (before.anonKiB + before.fileKiB) / 1024, " -> ",
               (after.anonKiB + after.fileKiB) / 1024, " MiB in ", ms, " ms, peak ",
               after.peakKiB / 1024, " MiB");
  }

  static constexpr int kFramesToLoad = 2;
  Frontend& frontend_;
  GlWindow& window_;
  const engine::MeshRegistry& meshes_;
  uint64_t generation_ = 0;
  int framesInScene_ = 0;
};

class Session : public WindowSession {
 public:
  Session(engine::Engine& engine, std::unique_ptr<GlWindow> window)
      : engine_(engine),
        window_(std::move(window)),
        frontend_(engine, *window_),
        pump_(*window_),
        presenter_(frontend_, *window_, engine.meshes()) {}

  // The hooks are set only once the frontend has started, so a failed start leaves the engine
  // without callbacks into this object. They capture `this` or point at a member, which is why the
  // session lives on the heap and stays at one address.
  bool init(const FrontendOptions& options, std::string* why) {
    if (!frontend_.init(options.audio, why)) return false;
    engine_.setInputPump([this](engine::Input& in) {
      pump_.pump(in);
      if (pump_.closeRequested()) engine_.requestQuit();
      // The engine is told only when the state flips, not on every frame, so a pause set elsewhere
      // is not overwritten while the window stays as it is.
      if (pump_.minimized() != minimized_) {
        minimized_ = pump_.minimized();
        engine_.setPaused(minimized_);
      }
    });
    engine_.setPresenter(&presenter_);
    engine_.app().setLauncher([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    engine_.app().setScreenshotHandler([this](const std::string& file, std::string* error) {
      return saveScreenshot(file, error);
    });
    return true;
  }

  // This body runs before the members are destroyed, so the engine drops its pointer to the
  // presenter and the callbacks while the objects behind them still exist.
  ~Session() override {
    engine_.setPresenter(nullptr);
    engine_.setInputPump(nullptr);
    engine_.app().setScreenshotHandler(nullptr);
    engine_.app().setLauncher(nullptr);
    if (frontend_.glErrors() > 0) log::warn(frontend_.glErrors(), " OpenGL errors in this run");
  }

  bool saveScreenshot(const std::string& file, std::string* error) override {
    engine::Scene* scene = engine_.scene();
    if (!scene) {
      if (error) *error = "no scene";
      return false;
    }
    return writePng(frontend_.capture(*scene), file, error);
  }

  Frontend& frontend() { return frontend_; }

 private:
  engine::Engine& engine_;
  // Must stay above the members built from *window_: members are constructed in this order and
  // destroyed in reverse, so the window is there before them and outlives them.
  std::unique_ptr<GlWindow> window_;
  Frontend frontend_;
  InputPump pump_;
  SwappingPresenter presenter_;
  bool minimized_ = false;
};

std::unique_ptr<Session> openSession(engine::Engine& engine, const FrontendOptions& options,
                                     std::ostream& err) {
  if (!displayAvailable()) {
    err << noDisplayMessage() << '\n';
    return nullptr;
  }
  std::string why;
  std::unique_ptr<GlWindow> window = GlWindow::open(options, &why);
  if (!window) {
    err << "countersteer: " << why << '\n';
    return nullptr;
  }
  log::info("Window ", window->width(), "x", window->height(), " on ", window->rendererName());
  // Opening the window started the graphics driver, which frees much of what it built doing so.
  idle_memory::release();
  auto session = std::make_unique<Session>(engine, std::move(window));
  if (!session->init(options, &why)) {
    err << "countersteer: " << why << '\n';
    return nullptr;
  }
  return session;
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::open(engine::Engine& engine,
                                                   const FrontendOptions& options,
                                                   std::ostream& err) {
  return openSession(engine, options, err);
}

int runWindowed(engine::Engine& engine, const FrontendOptions& options, std::ostream& err) {
  std::unique_ptr<Session> session = openSession(engine, options, err);
  if (!session) return 1;

  int status = 0;
  int frames = 0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::string why;
  while (engine.running() && !(options.stopRequested && options.stopRequested())) {
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A long stall (a drag of the window, a breakpoint) is not a long frame of the game.
    dt = std::clamp(dt, 0.0f, 0.1f);
    // Applied after the clamp, so a fixed step is used as given: a measured 0.5 s becomes 0.1, but
    // a fixed 0.25 stays 0.25. Zero or less keeps the measured time.
    if (options.fixedFrameTime > 0) dt = options.fixedFrameTime;
    engine.runFrame(dt);
    ++frames;
    // At least one frame runs before the screenshot, even when the count is 0 or negative; with 3
    // it is taken after the third frame. A failed save still ends the run, with status 1.
    if (!options.screenshotPath.empty() && frames >= std::max(options.screenshotFrames, 1)) {
      if (!session->saveScreenshot(options.screenshotPath, &why)) {
        err << "countersteer: " << why << '\n';
        status = 1;
      }
      engine.requestQuit();
      break;
    }
  }
  // A stop through options.stopRequested leaves the loop with the engine still running, so the
  // quit is requested here, while the session and its hooks are still alive.
  if (engine.running()) engine.requestQuit();
  return status;
}

}  // namespace cs::frontend
