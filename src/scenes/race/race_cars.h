#pragma once
// The race scene's cars: one drivable car per catalog car, indexed by CarID, each wearing its
// model with every option object and the interior, plus the wheel models of the wheel catalog.

#include <vector>

#include "race/level_manager.h"
#include "scenes/content/catalog_content.h"

namespace cs::scenes::race {

struct RaceCars {
  std::vector<LevelManager::Vehicle> vehicles;  // by CarID
  std::vector<float> suspensionLowering;        // the garage's suspension table, in its order
};

// Cars stand apart far from the courses until the race controller puts the chosen one on the
// spawn and removes the rest.
RaceCars buildRaceCars(engine::Scene& scene, const content::CatalogContent& catalog,
                       LevelManager* level);

}  // namespace cs::scenes::race
