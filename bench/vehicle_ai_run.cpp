// A minute of the AI driving one car round the 300-collider track, headless, frames and all:
// how many times faster than real time it runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "physics_track.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace {

using namespace cs;

struct Run {
  double wallSeconds = 0;
  float progress = 0;
  int drifts = 0;
};

// Builds a fresh engine and scene on every call, so runs do not affect each other. The clock
// starts only after loading, so wallSeconds covers the frames alone.
Run minuteOfAutopilot() {
  store::MemoryStore store;
  engine::Engine engine{store};
  // The same centre line shapes the track and is given to the manager. The car must be registered
  // here, because the code after loading fetches it as the active player vehicle.
  engine.setSceneBuilder([](int, engine::Scene& scene) {
    auto line = bench::ovalLine();
    bench::buildTrack(scene, line);
    auto& car = vehicle::buildCar(scene, "Car", {0, 0.2f, 0});
    auto& manager = vehicle::VehicleSceneManager::of(scene);
    manager.trackCentreLine = line;
    manager.registerPlayerVehicle(&car);
    return true;
  });
  engine.loadSceneNow(1);
  vehicle::setAutopilot(*engine.scene(), true);
  auto* car = vehicle::VehicleSceneManager::find(*engine.scene())->activePlayerVehicle();
  auto t0 = std::chrono::steady_clock::now();
  // 3600 frames of 1/60 s make 60 simulated seconds.
  for (int i = 0; i < 60 * 60; ++i) engine.runFrame(1.0f / 60.0f);
  auto t1 = std::chrono::steady_clock::now();
  Run r;
  r.wallSeconds = std::chrono::duration<double>(t1 - t0).count();
  // The figures are copied out now because the engine is destroyed when this function returns.
  auto* ai = car->object().getComponent<vehicle::AIDriver>();
  r.progress = ai->progress();
  r.drifts = ai->driftsStarted();
  return r;
}

// Unlike wallSeconds, this time includes building the engine and the scene.
void BM_MinuteOfAutopilot(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(minuteOfAutopilot());
}
BENCHMARK(BM_MinuteOfAutopilot)->Unit(benchmark::kMillisecond);

}  // namespace

// Prints one run's summary before the benchmarks start, whatever benchmark flags are given. A run
// of 0.5 s wall time shows as 120 x real time.
int main(int argc, char** argv) {
  cs::log::setStderr(false);
  Run r = minuteOfAutopilot();
  std::printf("60 s AI-driven run: %.3f s wall, %.0f x real time, %.0f m driven, %d drifts\n",
              r.wallSeconds, 60.0 / r.wallSeconds, r.progress, r.drifts);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
