// The garage scene start headless (build, profile load, the selected car put on stage, first
// frame) and putting a tuned car on stage alone.
//
// The game's own garage is measured once it carries the garage controller; until then the small
// test garage stands in (the label says which).

#include <benchmark/benchmark.h>

#include "../tests/profile/test_garage.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/store/color_entry.h"
#include "platform/store/memory_store.h"
#include "profile/save_record.h"
#include "scenes/scene_catalog.h"

namespace {

using namespace cs;

// A profile of four owned cars, the selected one fully tuned.
void storeTunedProfile(store::PreferenceStore& s) {
  s.setString("SVbytes", svBytesOf(GarageSave{54321, 12, 800, 3, 6, {0, 0, 0, 0}}));
  s.setInt("PlayerCars", 4);
  for (int i = 0; i < 4; ++i) s.setInt(std::to_string(i) + "BoughtCar", i % 2);
  s.setInt("CurrentCar", 1);
  for (int t = 0; t < 9; ++t) s.setInt(std::to_string(t) + "CurrentsTunInts1", 1);
  s.setInt("1CurrentWheels1", 1);
  s.setInt("2CurrentWheels1", 1);
  s.setInt("1_BoughtSpoiler101", 1);
  s.setFloat("_FrontCamber1", 3);
  s.setFloat("_RearCamber1", -2);
  s.setFloat("1Tuning1", 0.8f);
  s.setFloat("2Tuning1", 0.82f);
  store::setColor(s, "_Color1", Color(0.9f, 0.1f, 0.1f, 1));
  store::setColor(s, "_ColorBurnout1", Color(0.2f, 0.2f, 1, 1));
}

struct Garage {
  scenes::SceneCatalog scenes;
  bool real = false;
};

Garage pickGarage() {
  Garage g;
  g.scenes = scenes::gameScenes();
  store::MemoryStore probe;
  engine::Engine e(probe);
  e.setSceneBuilder([&g](int n, engine::Scene& s) { return g.scenes.build(n, s); });
  if (e.loadSceneNow(0) && !e.scene()->componentsOfType<Menu>().empty()) {
    g.real = true;
  } else {
    g.scenes = scenes::SceneCatalog();
    g.scenes.add(0, [](engine::Scene& s) { test::buildTestGarage(s); });
  }
  return g;
}

void BM_GarageSceneStart(benchmark::State& state) {
  log::setStderr(false);
  Garage garage = pickGarage();
  store::MemoryStore st;
  storeTunedProfile(st);
  engine::Engine e(st);
  e.setSceneBuilder([&garage](int n, engine::Scene& s) { return garage.scenes.build(n, s); });
  for (auto _ : state) {
    e.loadSceneNow(0);
    e.runFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(e.scene());
  }
  state.SetLabel(garage.real ? "game garage" : "test garage");
  log::setStderr(true);
}
BENCHMARK(BM_GarageSceneStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TuningLoad(benchmark::State& state) {
  log::setStderr(false);
  Garage garage = pickGarage();
  store::MemoryStore st;
  storeTunedProfile(st);
  engine::Engine e(st);
  e.setSceneBuilder([&garage](int n, engine::Scene& s) { return garage.scenes.build(n, s); });
  e.loadSceneNow(0);
  e.runFrame(1.0f / 60.0f);
  Menu& menu = *e.scene()->componentsOfType<Menu>().front();
  for (auto _ : state) {
    menu.TuningLoad();
    benchmark::ClobberMemory();
  }
  state.SetLabel(garage.real ? "game garage" : "test garage");
  log::setStderr(true);
}
BENCHMARK(BM_TuningLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
