// The garage scene's start as the player meets it: the scene built from the content catalog,
// the profile and the selected car loaded on creation, and the first frame.

#include <benchmark/benchmark.h>

#include "app/game.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "scenes/content/catalog_content.h"
#include "scenes/scene_catalog.h"

namespace {

void BM_GarageSceneStart(benchmark::State& state) {
  cs::log::setStderr(false);
  cs::store::MemoryStore store;
  cs::app::Game game(store, cs::scenes::gameScenes());
  cs::scenes::content::gameCatalog();  // the content file is read once per run
  game.start();
  game.engine().runFrame(1.0f / 60);
  for (auto _ : state) {
    // Loading scene 0 again builds it afresh: objects, meshes, textures, widgets, LoadSave and
    // TuningLoad on creation; then the first frame.
    game.engine().loadSceneNow(cs::scenes::kGarageScene);
    game.engine().runFrame(1.0f / 60);
    benchmark::DoNotOptimize(game.engine().scene());
  }
  cs::log::setStderr(true);
}
BENCHMARK(BM_GarageSceneStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
