#pragma once
// The game's scenes by number: 0 the garage, n + 1 the race scene of level n. Each entry builds
// its scene's objects, widgets, bindings and automation names into an empty scene.

#include <functional>
#include <map>
#include <vector>

#include "platform/engine/scene.h"

namespace cs::scenes {

class SceneCatalog {
 public:
  using Builder = std::function<void(engine::Scene& scene)>;

  void add(int number, Builder builder);
  bool has(int number) const;
  // False when there is no scene of that number.
  bool build(int number, engine::Scene& scene) const;
  std::vector<int> numbers() const;

 private:
  std::map<int, Builder> builders_;
};

// The table of the game's scenes; scene builders add their entries in scene_catalog.cpp.
SceneCatalog gameScenes();

// Scene number of the garage and of a race level.
inline constexpr int kGarageScene = 0;
constexpr int raceScene(int level) {
  return level + 1;
}

}  // namespace cs::scenes
