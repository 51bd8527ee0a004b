// Starting a race scene: building level 0 (four courses, every car model, the race screen) and
// the controller's start-up with VehicleTuningLoad, as the garage's start button causes it.

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "profile/save_record.h"
#include "scenes/race/race_scene.h"

namespace {

void BM_RaceSceneStart(benchmark::State& state) {
  cs::log::setStderr(false);
  cs::store::MemoryStore store;
  store.setString("SVbytes", cs::svBytesOf(cs::GarageSave{6000, 1, 0, 1, 4, {0}}));
  store.setInt("LvlType", 1);
  store.setInt("CurrentCarID", 2);
  store.setInt("0CurrentsTunInts0", 2);
  store.setInt("_CurrentSuspNum0", 1);
  store.setInt("1CurrentWheels0", 3);
  store.setInt("2CurrentWheels0", 4);
  cs::engine::Engine engine(store);
  engine.setSceneBuilder([](int n, cs::engine::Scene& s) {
    if (n > 0) cs::scenes::buildRaceScene(s, n - 1);
    return true;
  });
  // The catalog file is read once per program; the first start pays for it.
  engine.loadSceneNow(1);
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadSceneNow(0);  // the old race goes away outside the timing
    state.ResumeTiming();
    engine.loadSceneNow(1);
    benchmark::DoNotOptimize(engine.scene());
  }
}
BENCHMARK(BM_RaceSceneStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
