/*
 * Maps scene numbers to the functions that fill them: gameScenes registers the garage and the race
 * levels, and build later looks a number up and runs its function on the caller's scene.
 */
#include "scenes/scene_catalog.h"

#include "scenes/garage/garage_scene.h"
#include "scenes/garage/garage_screens.h"
#include "scenes/race/race_scene.h"

namespace cs::scenes {

void SceneCatalog::add(int number, Builder builder) {
  // A second add under the same number replaces the earlier builder.
  builders_[number] = std::move(builder);
}

bool SceneCatalog::has(int number) const {
  return builders_.count(number) != 0;
}

bool SceneCatalog::build(int number, engine::Scene& scene) const {
  auto it = builders_.find(number);
  if (it == builders_.end()) return false;
  it->second(scene);
  return true;
}

std::vector<int> SceneCatalog::numbers() const {
  std::vector<int> out;
  for (const auto& kv : builders_) out.push_back(kv.first);
  return out;
}

SceneCatalog gameScenes() {
  SceneCatalog catalog;
  catalog.add(kGarageScene, [](engine::Scene& scene) { buildGarageScene(scene); });
  // One race scene per level the garage offers.
  for (int level = 0; level < garage::kLevelCount; ++level) {
    // The level is captured by value because the builder runs after the loop has ended.
    catalog.add(raceScene(level), [level](engine::Scene& scene) { buildRaceScene(scene, level); });
  }
  return catalog;
}

}  // namespace cs::scenes
