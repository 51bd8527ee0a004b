// The window frontend on this machine's renderer at 1280 x 720, as the game runs: start-up to the
// first drawn garage frame, then the garage and the game's first race (the AI driving the player
// car, with shadows, the mini-map, smoke and the race screen) in the same window, and the peak
// memory of the run. Each screen is timed two ways:
//   - the draw alone: the frontend's drawing of a frame, finished (glFinish) and shown, without
//     the game's own frame; with the main thread's own processor time in it, the serial work
//     (vertices, draws, state) that the renderer's threads wait on, which load hardly moves;
//   - the game loop: frames run as the played game runs them (events pumped, the clock's frame
//     time, drawn and swapped with no glFinish, so the renderer overlaps the next frame).
// The race is timed again as a time attack of the same course through the garage's race setup:
// alone, with the ghost of the course's kept best run (driven first by the AI in a headless game
// and kept as the game keeps a finished run), as a tandem behind the AI lead car, and as a tandem
// with the ghost too. The game itself races no ghost in a tandem; that last case is the bench's
// worst case, both extra cars on screen with their simulations running. CS_BENCH_SHOTS=DIR
// writes one drawn frame of each race to DIR.
// Without a display it uses SDL's offscreen driver. `bench/frontend_frames_ab.sh` runs two builds
// alternately, on every core or pinned to two (the X server too), and prints medians.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/script_runner.h"
#include "frontend/frontend.h"
#include "frontend/frontend_options.h"
#include "frontend/gl_window.h"
#include "frontend/input_pump.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/autopilot.h"
#include "race/ghost/ghost_car.h"
#include "race/ghost/run_tape.h"
#include "race/level_manager.h"
#include "race/level_type.h"
#include "race/race_hud.h"
#include "race/tandem_run.h"
#include "runs/ghost_library.h"
#include "scenes/race/ghost_setup.h"
#include "scenes/scene_catalog.h"

namespace {

using namespace cs;
using Clock = std::chrono::steady_clock;
const Clock::time_point gStart = Clock::now();

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
          double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

// The calling thread's processor time: the frame's serial work on the main thread, which the
// renderer's own threads wait for and which the machine's load hardly changes.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// What the level buys on this renderer (a software one draws two levels lower).
std::string profileOf(frontend::Frontend& fe) {
  const frontend::QualityProfile& q = fe.renderer().quality();
  char out[96];
  std::snprintf(out, sizeof out, "shadow map %d, 3D view at %.2f", q.shadowMapSize,
                static_cast<double>(q.renderScale));
  return out;
}

// The played game's window: the engine pumps the window's events and presents through it.
struct Window : engine::Presenter {
  store::MemoryStore store;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<frontend::GlWindow> window;
  std::unique_ptr<frontend::Frontend> fe;
  std::unique_ptr<frontend::InputPump> pump;
  bool finish = false;   // finish each drawing before the swap (the draw-alone figure)
  std::string shotFile;  // when set, the next drawn frame is written there
  std::vector<double> drawMs, drawMainMs;

  // Start-up stages, milliseconds since the program started.
  double builtMs = 0, windowMs = 0, frontendMs = 0;

  Window() {
    // In the order the program starts: the store, the garage built, then the window.
    game = std::make_unique<app::Game>(store, scenes::gameScenes());
    game->start();
    builtMs = ms(Clock::now() - gStart);
    frontend::FrontendOptions o;
    o.vsync = false;
    o.resizable = false;
    o.audio = false;
    std::string why;
    window = frontend::GlWindow::open(o, &why);
    if (!window) {
      std::fprintf(stderr, "no window: %s\n", why.c_str());
      std::exit(1);
    }
    windowMs = ms(Clock::now() - gStart);
    fe = std::make_unique<frontend::Frontend>(game->engine(), *window);
    if (!fe->init(false, &why)) {
      std::fprintf(stderr, "frontend: %s\n", why.c_str());
      std::exit(1);
    }
    frontendMs = ms(Clock::now() - gStart);
    pump = std::make_unique<frontend::InputPump>(*window);
    game->engine().setInputPump([this](engine::Input& in) { pump->pump(in); });
    game->engine().setPresenter(this);
  }
  ~Window() override {
    game->engine().setPresenter(nullptr);
    game->engine().setInputPump(nullptr);
  }
  void present(engine::Scene& scene) override {
    const auto a = Clock::now();
    const double main0 = threadCpuMs();
    fe->present(scene);
    if (finish) glFinish();
    drawMainMs.push_back(threadCpuMs() - main0);
    if (!shotFile.empty()) {
      std::string why;
      if (!frontend::writePng(frontend::readFramebuffer(window->width(), window->height()),
                              shotFile, &why))
        std::fprintf(stderr, "frame not written: %s\n", why.c_str());
      shotFile.clear();
    }
    window->swap();
    drawMs.push_back(ms(Clock::now() - a));
  }

  struct Figures {
    double drawMs = 0, drawCpuMs = 0;  // the draw alone: median; processor time of whole frames
    double drawMainMs = 0;             // the draw alone: median of the main thread's own time
    double loopMs = 0, loopCpuMs = 0;  // the game loop: mean frame, processor time per frame
  };

  // The draw alone over `frames` frames, then the game loop over as many.
  Figures measure(int frames) {
    Figures f;
    engine::Engine& e = game->engine();
    finish = true;
    drawMs.clear();
    drawMainMs.clear();
    double cpu0 = cpuMs();
    // The game's frame moves the scene; only its drawing is timed.
    for (int i = 0; i < frames; ++i) e.runFrame(1.0f / 60.0f);
    f.drawCpuMs = (cpuMs() - cpu0) / frames;
    f.drawMs = median(drawMs);
    f.drawMainMs = median(drawMainMs);
    finish = false;
    cpu0 = cpuMs();
    const auto t0 = Clock::now();
    auto last = t0;
    for (int i = 0; i < frames; ++i) {
      const auto now = Clock::now();
      e.runFrame(std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f));
      last = now;
    }
    glFinish();
    f.loopMs = ms(Clock::now() - t0) / frames;
    f.loopCpuMs = (cpuMs() - cpu0) / frames;
    return f;
  }
};

void printFigures(const char* what, Window& w, const Window::Figures& f) {
  std::printf("%s 1280x720, quality %d (%s), %d draw calls, %ld triangles\n", what,
              w.game->engine().quality().level, profileOf(*w.fe).c_str(),
              w.fe->renderer().lastDrawCalls(), w.fe->renderer().lastTriangles());
  std::printf("%s frame, draw alone: %.2f ms\n", what, f.drawMs);
  std::printf("%s frame, finished, processor time: %.2f ms\n", what, f.drawCpuMs);
  std::printf("%s frame, draw alone, main thread: %.2f ms\n", what, f.drawMainMs);
  std::printf("%s frame, game loop: %.2f ms\n", what, f.loopMs);
  std::printf("%s frame, game loop, processor time: %.2f ms\n", what, f.loopCpuMs);
}

// The race HUD's own cost: the drift in progress, the speedometer and the popups updated and
// drawn, against the same race with them off, in alternating blocks so both see the same stretch
// of the course and the same load.
void measureRaceHud(Window& w) {
  RaceHud* hud = nullptr;
  for (const auto& o : w.game->engine().scene()->objects())
    if (!hud) hud = o->getComponent<RaceHud>();
  if (!hud) return;
  auto setHud = [hud](bool on) {
    hud->setEnabled(on);
    for (engine::SceneObject* o :
         {hud->driftGroup, hud->gauge, hud->popup ? &hud->popup->object() : nullptr})
      if (o && !on) o->setActive(false);
    if (hud->gauge && on) hud->gauge->setActive(true);
  };
  std::vector<double> drawOn, drawOff, loopOn, loopOff;
  int callsOn = 0, callsOff = 0;
  for (int round = 0; round < 5; ++round) {
    setHud(true);
    Window::Figures on = w.measure(40);
    callsOn = std::max(callsOn, w.fe->renderer().lastDrawCalls());
    setHud(false);
    Window::Figures off = w.measure(40);
    callsOff = std::max(callsOff, w.fe->renderer().lastDrawCalls());
    drawOn.push_back(on.drawMs);
    drawOff.push_back(off.drawMs);
    loopOn.push_back(on.loopMs);
    loopOff.push_back(off.loopMs);
  }
  setHud(true);
  std::printf("race HUD: %d draw calls shown, %d hidden (most of a block's last frames)\n", callsOn,
              callsOff);
  std::printf("race frame, HUD shown, draw alone: %.2f ms\n", median(drawOn));
  std::printf("race frame, HUD hidden, draw alone: %.2f ms\n", median(drawOff));
  std::printf("race frame, HUD shown, game loop: %.2f ms\n", median(loopOn));
  std::printf("race frame, HUD hidden, game loop: %.2f ms\n", median(loopOff));
}

// The time attack's length for the kept run and the races that show it: longer than all the
// frames a race here runs, so no results panel comes up while one is timed.
constexpr float kRunSeconds = 60;
const int kTimeAttack = static_cast<int>(LevelType::TimeAttack);

// The kept best run of level 0's first course: a time attack driven by the AI from before the
// release, in a headless game of its own on `dataDir`, kept as the game keeps a finished run.
bool recordBestRun(const std::string& dataDir) {
  store::MemoryStore store;
  app::Game game(store, scenes::gameScenes());
  game.engine().app().setDataDir(dataDir);
  if (!game.start()) return false;
  std::ostringstream out, err;
  app::ScriptRunner runner(game, out, err);
  const std::string script = "set-pref float TimeSave " + std::to_string(kRunSeconds) + R"(
press garage.race
press setup.open
press setup.mode.1
press setup.close
press level.0
press level.start
frames 2
autopilot on
seconds )" + std::to_string(kRunSeconds + 8) +
                             "\n";
  if (runner.runText(script) != 0) {
    std::fprintf(stderr, "the best run was not driven: %s\n", err.str().c_str());
    return false;
  }
  return runs::GhostLibrary(dataDir).best(0, 0, kTimeAttack, 0).has_value();
}

// A click on a widget of the screen, as the player's.
void press(engine::Engine& e, const char* name) {
  if (engine::SceneObject* o = e.scene() ? e.scene()->registry().object(name) : nullptr)
    for (const auto& c : o->components()) {
      auto* widget = dynamic_cast<engine::Widget*>(c.get());
      if (widget && widget->pressable() && widget->pressAsPlayer()) return;
    }
  std::fprintf(stderr, "cannot press %s\n", name);
  std::exit(1);
}

// The game's kept run added as the ghost to a tandem, which races none of its own: the ghost's
// own set-up, with the tandem hidden from it, and the run tape (the ghost's clock) running again.
bool addGhostToTandem(engine::Scene& scene) {
  auto* level = scene.firstComponentOfType<LevelManager>();
  auto* tape = scene.firstComponentOfType<race::RunTape>();
  auto* hud = scene.firstComponentOfType<RaceHud>();
  if (!level || !tape) return false;
  store::PreferenceStore& prefs = scene.engine().store();
  prefs.setInt(race::kTandemKey, 0);
  scenes::race::addGhost(scene, *level, *tape, hud ? hud->root : nullptr, level->_Track.size());
  prefs.setInt(race::kTandemKey, 1);
  tape->setEnabled(true);
  return scene.firstComponentOfType<race::GhostCar>() != nullptr;
}

struct RaceSetup {
  const char* what;
  bool tandem = false;
  bool ghostSwitch = false;
  bool ghostInTandem = false;  // the bench's worst case
};

// From the garage, the race setup chosen with its buttons and the race started; the AI takes
// the player's car a little after the release, so a ghost of the kept run leads it.
void startRace(Window& w, const RaceSetup& setup) {
  engine::Engine& e = w.game->engine();
  e.store().setFloat("TimeSave", kRunSeconds);
  e.loadSceneNow(scenes::kGarageScene);
  for (int i = 0; i < 3; ++i) e.runFrame(1.0f / 60.0f);
  press(e, "garage.race");
  press(e, "setup.open");
  press(e, setup.tandem ? "setup.mode.3" : "setup.mode.1");
  if ((e.store().getInt(scenes::race::kGhostSwitchKey, 1) != 0) != setup.ghostSwitch)
    press(e, "setup.ghost");
  press(e, "setup.close");
  press(e, "level.0");
  press(e, "level.start");
  for (int i = 0; i < 10 && e.scene()->number() != scenes::raceScene(0); ++i)
    e.runFrame(1.0f / 60.0f);
  engine::Scene& scene = *e.scene();
  if (setup.ghostInTandem && !addGhostToTandem(scene)) {
    std::fprintf(stderr, "%s: no ghost\n", setup.what);
    std::exit(1);
  }
  const bool ghost = scene.firstComponentOfType<race::GhostCar>() != nullptr;
  const bool lead = scene.firstComponentOfType<race::TandemRun>() != nullptr;
  if (ghost != (setup.ghostSwitch && (!setup.tandem || setup.ghostInTandem)) ||
      lead != setup.tandem) {
    std::fprintf(stderr, "%s: ghost %d, lead car %d\n", setup.what, ghost, lead);
    std::exit(1);
  }
  auto* level = scene.firstComponentOfType<LevelManager>();
  for (int i = 0; i < 600 && level && !level->start; ++i) e.runFrame(1.0f / 60.0f);
  for (int i = 0; i < 45; ++i) e.runFrame(1.0f / 60.0f);
  vehicle::setAutopilot(scene, true);
}

// What drawing the two extra cars costs: the last race with the ghost's and the lead car's
// renderers on and off in alternating blocks (their simulations run in all of them), both, each
// alone and neither, so all see the same stretch of the course and the same load.
void measureExtraCarsDrawing(Window& w) {
  std::vector<engine::MeshRenderer*> ghost, lead;
  for (const auto& o : w.game->engine().scene()->objects()) {
    if (o->name() != "GhostCar" && o->name() != "TandemCar") continue;
    std::vector<engine::MeshRenderer*> parts;
    o->getComponentsInChildren(parts);
    for (engine::MeshRenderer* r : parts)
      if (r->enabled()) (o->name() == "GhostCar" ? ghost : lead).push_back(r);
  }
  struct Shown {
    const char* what;
    bool ghost, lead;
    std::vector<double> draw, loop, main;
    int calls = 0;
    long triangles = 0;
  };
  Shown blocks[] = {{"both drawn", true, true},
                    {"the ghost drawn", true, false},
                    {"the lead car drawn", false, true},
                    {"neither drawn", false, false}};
  for (int round = 0; round < 5; ++round) {
    for (Shown& b : blocks) {
      for (engine::MeshRenderer* r : ghost) r->setEnabled(b.ghost);
      for (engine::MeshRenderer* r : lead) r->setEnabled(b.lead);
      const Window::Figures f = w.measure(40);
      b.draw.push_back(f.drawMs);
      b.loop.push_back(f.loopMs);
      b.main.push_back(f.drawMainMs);
      b.calls = std::max(b.calls, w.fe->renderer().lastDrawCalls());
      b.triangles = std::max(b.triangles, w.fe->renderer().lastTriangles());
    }
  }
  for (engine::MeshRenderer* r : ghost) r->setEnabled(true);
  for (engine::MeshRenderer* r : lead) r->setEnabled(true);
  for (const Shown& b : blocks) {
    std::printf(
        "race with ghost and lead car, %s: %d draw calls, %ld triangles (most of the blocks' last "
        "frames)\n",
        b.what, b.calls, b.triangles);
    std::printf("race with ghost and lead car frame, %s, draw alone: %.2f ms\n", b.what,
                median(b.draw));
    std::printf("race with ghost and lead car frame, %s, game loop: %.2f ms\n", b.what,
                median(b.loop));
    std::printf("race with ghost and lead car frame, %s, draw alone, main thread: %.2f ms\n",
                b.what, median(b.main));
  }
}

// Each race setup timed as the plain race is; its triangles and draw calls next to the plain
// race's.
void measureRaceSetups(Window& w) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cs-bench-frames-" + std::to_string(::getpid()));
  w.game->engine().app().setDataDir(dir.string());
  if (!recordBestRun(dir.string())) {
    std::fprintf(stderr, "no kept run; the ghost races are not timed\n");
    return;
  }
  const char* shots = std::getenv("CS_BENCH_SHOTS");
  const RaceSetup setups[] = {
      {"time attack race"},
      {"race with ghost", false, true},
      {"race with lead car", true, false},
      {"race with ghost and lead car", true, true, true},
  };
  // CS_BENCH_WORST=1: only the worst case, both extra cars (for trying a change quickly).
  const bool worstOnly = std::getenv("CS_BENCH_WORST") != nullptr;
  for (const RaceSetup& setup : setups) {
    if (worstOnly && !setup.ghostInTandem) continue;
    startRace(w, setup);
    for (int i = 0; i < 300; ++i) w.game->engine().runFrame(1.0f / 60.0f);
    if (shots) {
      std::string name = setup.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      w.shotFile = std::string(shots) + "/" + name + ".png";
      w.game->engine().runFrame(1.0f / 60.0f);
    }
    printFigures(setup.what, w, w.measure(240));
  }
  measureExtraCarsDrawing(w);
  std::filesystem::remove_all(dir);
}

void BM_GarageFrame(benchmark::State& state) {
  Window w;
  for (int i = 0; i < 10; ++i) w.game->engine().runFrame(1.0f / 60.0f);
  w.finish = true;
  for (auto _ : state) w.game->engine().runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond);

void BM_RaceFrame(benchmark::State& state) {
  Window w;
  w.game->engine().loadSceneNow(scenes::raceScene(0));
  vehicle::setAutopilot(*w.game->engine().scene(), true);
  for (int i = 0; i < 240; ++i) w.game->engine().runFrame(1.0f / 60.0f);
  w.finish = true;
  for (auto _ : state) w.game->engine().runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  cs::log::setStderr(false);
  if (!cs::frontend::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    Window w;
    w.game->engine().runFrame(1.0f / 60.0f);
    glFinish();
    const double startup = ms(Clock::now() - gStart);
    std::printf("renderer: %s\n", w.window->rendererName().c_str());
    std::printf("start-up to the first drawn garage frame: %.1f ms\n", startup);
    std::printf(
        "start-up stages (since the start): garage built %.1f, window open and its first frame "
        "shown %.1f, frontend %.1f\n",
        w.builtMs, w.windowMs, w.frontendMs);
    std::printf("start-up to the first shown window frame: %.1f ms\n", w.windowMs);
    // CS_BENCH_STARTUP_ONLY=1: stop after the start-up figures (for profiling the start).
    if (std::getenv("CS_BENCH_STARTUP_ONLY")) return 0;
    for (int i = 0; i < 30; ++i) w.game->engine().runFrame(1.0f / 60.0f);
    printFigures("garage", w, w.measure(150));
    std::printf("peak memory up to the race: %.1f MiB\n", peakMiB());

    w.game->engine().loadSceneNow(cs::scenes::raceScene(0));
    cs::vehicle::setAutopilot(*w.game->engine().scene(), true);
    // Released from the start and drifting through the first bends.
    for (int i = 0; i < 300; ++i) w.game->engine().runFrame(1.0f / 60.0f);
    printFigures("race", w, w.measure(240));
    std::printf("race smoke particles: %zu\n", w.fe->renderer().smoke().particles().size());
    // CS_BENCH_QUICK=1: stop after the garage and the race (for trying a change quickly).
    if (std::getenv("CS_BENCH_QUICK")) return 0;
    if (!std::getenv("CS_BENCH_WORST")) measureRaceHud(w);
    measureRaceSetups(w);
  }
  std::printf("peak memory: %.1f MiB\n", peakMiB());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
