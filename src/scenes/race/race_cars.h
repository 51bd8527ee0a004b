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

// One catalog car's drivable body, wheels under the model's axles, engine and handling values
// from the catalog (no model, no input).
vehicle::VehicleController& buildRaceCar(engine::Scene& scene, const content::CarContent& car,
                                         Vec3 position, Quat rotation = {});

// Cars stand apart far from the courses until the race controller puts the chosen one on the
// spawn and removes the rest.
RaceCars buildRaceCars(engine::Scene& scene, const content::CatalogContent& catalog,
                       LevelManager* level);

}  // namespace cs::scenes::race
