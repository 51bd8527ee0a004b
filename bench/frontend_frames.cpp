// The window frontend on this machine's renderer at 1280 x 720: start-up to the first drawn
// garage frame, the median frame time of the garage and of the game's first race (the AI driving
// the player car, with shadows, the mini-map and the race screen), of the drift preview (smoke
// from sliding wheels), and the peak memory of the run. Without a display it uses SDL's
// offscreen driver.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/frontend/race_preview.h"
#include "app/game.h"
#include "frontend/frontend.h"
#include "frontend/frontend_options.h"
#include "frontend/gl_window.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/autopilot.h"
#include "scenes/scene_catalog.h"

namespace {

using namespace cs;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// What the level buys on this renderer (a software one draws two levels lower).
std::string profileOf(frontend::Frontend& fe) {
  const frontend::QualityProfile& q = fe.renderer().quality();
  char out[96];
  std::snprintf(out, sizeof out, "shadow map %d, 3D view at %.2f", q.shadowMapSize,
                static_cast<double>(q.renderScale));
  return out;
}

struct Window {
  store::MemoryStore store;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<frontend::GlWindow> window;
  std::unique_ptr<frontend::Frontend> fe;

  explicit Window(scenes::SceneCatalog catalog) {
    game = std::make_unique<app::Game>(store, std::move(catalog));
    frontend::FrontendOptions o;
    o.vsync = false;
    o.resizable = false;
    std::string why;
    window = frontend::GlWindow::open(o, &why);
    if (!window) {
      std::fprintf(stderr, "no window: %s\n", why.c_str());
      std::exit(1);
    }
    fe = std::make_unique<frontend::Frontend>(game->engine(), *window);
    if (!fe->init(false, &why)) {
      std::fprintf(stderr, "frontend: %s\n", why.c_str());
      std::exit(1);
    }
    game->engine().setPresenter(fe.get());
    game->start();
  }
  ~Window() { game->engine().setPresenter(nullptr); }
  // One frame as the window loop runs it, finished by the renderer.
  void frame() {
    game->engine().runFrame(1.0f / 60.0f);
    glFinish();
    window->swap();
  }
  // Processor time of the whole process (the renderer's threads too) per frame, over the last
  // medianFrameMs call: a figure that a busy machine disturbs less than the wall clock.
  double cpuMsPerFrame = 0;
  static double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
  }
  double medianFrameMs(int frames) {
    const double cpu0 = cpuMs();
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
      auto a = Clock::now();
      frame();
      t.push_back(ms(Clock::now() - a));
    }
    cpuMsPerFrame = (cpuMs() - cpu0) / frames;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  }
};

scenes::SceneCatalog raceCatalog() {
  scenes::SceneCatalog c;
  c.add(0, [](engine::Scene& s) { frontend::preview::buildRacePreview(s); });
  return c;
}

void BM_GarageFrame(benchmark::State& state) {
  Window w(scenes::gameScenes());
  for (int i = 0; i < 10; ++i) w.frame();
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond);

void BM_RaceFrame(benchmark::State& state) {
  Window w(raceCatalog());
  frontend::preview::startRacePreview(*w.game->engine().scene());
  for (int i = 0; i < 120; ++i) w.frame();
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto start = Clock::now();
  cs::log::setStderr(false);
  if (!cs::frontend::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    Window garage(cs::scenes::gameScenes());
    garage.frame();
    const double startup = ms(Clock::now() - start);
    for (int i = 0; i < 10; ++i) garage.frame();
    const double garageMs = garage.medianFrameMs(120);
    std::printf("renderer: %s\n", garage.window->rendererName().c_str());
    std::printf("start-up to the first drawn garage frame: %.1f ms\n", startup);
    std::printf(
        "garage 1280x720, quality %d (%s): median frame %.2f ms (%.1f ms processor time), %d "
        "draw calls, %ld triangles\n",
        garage.game->engine().quality().level, profileOf(*garage.fe).c_str(), garageMs,
        garage.cpuMsPerFrame, garage.fe->renderer().lastDrawCalls(),
        garage.fe->renderer().lastTriangles());
    garage.game->engine().quality().setLevel(0);
    for (int i = 0; i < 5; ++i) garage.frame();
    const double low = garage.medianFrameMs(60);
    std::printf("garage 1280x720, quality 0: median frame %.2f ms (%.1f ms processor time)\n", low,
                garage.cpuMsPerFrame);
  }
  {
    Window race(cs::scenes::gameScenes());
    race.game->engine().loadSceneNow(cs::scenes::raceScene(0));
    cs::vehicle::setAutopilot(*race.game->engine().scene(), true);
    for (int i = 0; i < 240; ++i) race.frame();
    const double ms0 = race.medianFrameMs(240);
    std::printf(
        "game race 1280x720, quality %d (%s): median frame %.2f ms (%.1f ms processor time), %d "
        "draw calls, %ld triangles\n",
        race.game->engine().quality().level, profileOf(*race.fe).c_str(), ms0, race.cpuMsPerFrame,
        race.fe->renderer().lastDrawCalls(), race.fe->renderer().lastTriangles());
  }
  {
    // At night the lamp posts and the headlights light the road.
    Window race(cs::scenes::gameScenes());
    race.store.setInt("Sky", 2);
    race.game->engine().loadSceneNow(cs::scenes::raceScene(0));
    cs::vehicle::setAutopilot(*race.game->engine().scene(), true);
    for (int i = 0; i < 120; ++i) race.frame();
    const double night = race.medianFrameMs(120);
    std::printf("game race at night: median frame %.2f ms (%.1f ms processor time)\n", night,
                race.cpuMsPerFrame);
  }
  {
    Window race(raceCatalog());
    cs::frontend::preview::startRacePreview(*race.game->engine().scene());
    for (int i = 0; i < 180; ++i) race.frame();
    const double raceMs = race.medianFrameMs(240);
    std::printf(
        "drift preview 1280x720, quality %d: median frame %.2f ms (%.1f ms processor time), %zu "
        "smoke "
        "particles\n",
        race.game->engine().quality().level, raceMs, race.cpuMsPerFrame,
        race.fe->renderer().smoke().particles().size());
    race.game->engine().quality().setLevel(0);
    for (int i = 0; i < 5; ++i) race.frame();
    const double lowRace = race.medianFrameMs(120);
    std::printf(
        "drift preview 1280x720, quality 0: median frame %.2f ms (%.1f ms processor time)\n",
        lowRace, race.cpuMsPerFrame);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("peak memory: %.1f MB\n", static_cast<double>(u.ru_maxrss) / 1024.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
