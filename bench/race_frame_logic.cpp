// One race frame's game logic: every behaviour's per-frame and after-frame call in a running
// time attack (controller, scorer, checkpoints, car, camera, screen), without the physics step.

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/autopilot.h"
#include "profile/save_record.h"
#include "race/level_manager.h"
#include "scenes/race/race_scene.h"

namespace {

void BM_RaceFrameLogic(benchmark::State& state) {
  cs::log::setStderr(false);
  cs::store::MemoryStore store;
  store.setString("SVbytes", cs::svBytesOf(cs::GarageSave{6000, 1, 0, 1, 4, {0}}));
  store.setInt("LvlType", 1);
  cs::engine::Engine engine(store);
  engine.setSceneBuilder([](int n, cs::engine::Scene& s) {
    cs::scenes::buildRaceScene(s, n - 1);
    return true;
  });
  engine.loadSceneNow(1);
  cs::engine::Scene& scene = *engine.scene();
  cs::vehicle::setAutopilot(scene, true);
  // Released and at speed, drifting through the first corners.
  for (int i = 0; i < 60 * 12; ++i) engine.runFrame(1.0f / 60.0f);
  cs::LevelManager& level = *scene.componentsOfType<cs::LevelManager>().front();
  for (auto _ : state) {
    level.starttime = 60;  // the run never ends while it is measured
    scene.frame();
    scene.afterFrame();
  }
}
BENCHMARK(BM_RaceFrameLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
