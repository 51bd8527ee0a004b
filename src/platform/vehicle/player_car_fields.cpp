/*
 * Publishes a car's driving values as named text fields in the scene's registry. Each field looks
 * the car up afresh when read, so a change of car shows at the next read without registering
 * again.
 */
#include "platform/vehicle/player_car_fields.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/engine/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs::vehicle {

void registerCarFields(engine::Scene& scene, const std::string& prefix,
                       std::function<const VehicleController*()> car) {
  auto field = [&](const char* name, std::function<std::string(const VehicleController&)> get) {
    // Both functions are captured by copy, since the closure can run after this call has returned
    // and its locals are gone.
    scene.registry().addField(prefix + "." + name, [car, get] {
      const VehicleController* c = car();
      return c ? get(*c) : std::string();
    });
  };
  field("speedKmh", [](const VehicleController& c) { return fmt::general(c.speed); });
  field("driftAngleDegrees",
        [](const VehicleController& c) { return fmt::general(c.driftAngleDegrees); });
  field("drifting",
        [](const VehicleController& c) { return std::string(c.isDrifting ? "true" : "false"); });
  field("rpm", [](const VehicleController& c) { return fmt::general(c.engineRpm); });
  field("gear", [](const VehicleController& c) { return std::to_string(c.currentGear()); });
  field("wheelsOnGround", [](const VehicleController& c) {
    const auto& wheels = c.wheels();
    // Counts the grounded wheels: with three of four touching, the field reads "3".
    auto on = std::count_if(wheels.begin(), wheels.end(),
                            [](const WheelCollider* w) { return w->isGrounded; });
    return std::to_string(on);
  });
  field("height", [](const VehicleController& c) { return fmt::general(c.position().y); });
}

void registerPlayerCarFields(engine::Scene& scene) {
  // The lookup keeps only the scene's address, so these fields must not be read after the scene is
  // destroyed.
  engine::Scene* s = &scene;
  registerCarFields(scene, "PlayerCar", [s]() -> const VehicleController* {
    VehicleSceneManager* m = VehicleSceneManager::find(*s);
    return m ? m->activePlayerVehicle() : nullptr;
  });
}

}  // namespace cs::vehicle
