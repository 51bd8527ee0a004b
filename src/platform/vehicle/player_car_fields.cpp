/*
 * Registers named text readouts of the player's car with the scene's registry. Each one finds the
 * active car when it is read, so it follows a change of car without registering again.
 */
#include "platform/vehicle/player_car_fields.h"

#include <functional>
#include <string>

#include "platform/core/format.h"
#include "platform/engine/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs::vehicle {

void registerPlayerCarFields(engine::Scene& scene) {
  engine::Scene* s = &scene;
  auto field = [&](const char* name, std::function<std::string(const VehicleController&)> get) {
    // The stored function outlives this call, so it holds the scene pointer and the getter by
    // value. The pointer must stay valid for as long as the field can be read.
    scene.registry().addField(std::string("PlayerCar.") + name, [s, get] {
      VehicleSceneManager* m = VehicleSceneManager::find(*s);
      VehicleController* car = m ? m->activePlayerVehicle() : nullptr;
      return car ? get(*car) : std::string();
    });
  };
  field("speedKmh", [](const VehicleController& c) { return fmt::general(c.speed); });
  field("driftAngleDegrees",
        [](const VehicleController& c) { return fmt::general(c.driftAngleDegrees); });
  field("drifting",
        [](const VehicleController& c) { return std::string(c.isDrifting ? "true" : "false"); });
  field("rpm", [](const VehicleController& c) { return fmt::general(c.engineRpm); });
  field("gear", [](const VehicleController& c) { return std::to_string(c.currentGear()); });
}

}  // namespace cs::vehicle
