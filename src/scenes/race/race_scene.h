#pragma once
// The race scenes: scene n + 1 is level n. Every level carries the same controller, every car
// model, three skies and the race screen; each has its own four courses, its own place around
// them, its reward scale and start time.

#include "platform/engine/scene.h"
#include "scenes/content/catalog_content.h"
#include "scenes/race/track_builder.h"

namespace cs::scenes {

inline constexpr int kRaceLevelCount = 4;

struct RaceLevelContent {
  float CoinsReward = 10;
  float starttime = 90;      // seconds of a time-attack run unless the setup panel chose others
  std::vector<int> layouts;  // course by track number
  Color ground{0.32f, 0.42f, 0.24f, 1};
  race::Scenery scenery = race::Scenery::Harbour;
};

// The content of a level; an unknown level gives level 0's.
const RaceLevelContent& raceLevelContent(int level);

void buildRaceScene(engine::Scene& scene, int level);
void buildRaceScene(engine::Scene& scene, int level, const content::CatalogContent& catalog);

}  // namespace cs::scenes
