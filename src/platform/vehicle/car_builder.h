#pragma once
// Builds a drivable car: root with body, chassis box and controller, four wheels on children
// ("WheelFL", "WheelFR", "WheelRL", "WheelRR") and the hood and wheel camera mounts. The scene
// builder hangs the meshes on it (each wheel's `wheelModel`, the body under the root).

#include <string>

#include "platform/core/math.h"

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::vehicle {

class VehicleController;

struct CarSpec {
  float mass = 1250;
  Vec3 chassisSize{1.75f, 0.6f, 4.3f};
  float chassisBottom = 0.42f;  // above the root
  Vec3 centerOfMass{0, 0.5f, 0.05f};
  float wheelbase = 2.6f;
  float track = 1.56f;
  float wheelTop = 0.45f;  // wheel centres at full compression, above the root
  float wheelRadius = 0.32f;
  float suspensionDistance = 0.2f;
  bool raceWheels = false;  // the race car's wheels (stance keys, brake calipers)
};

VehicleController& buildCar(engine::Scene& scene, const std::string& name, Vec3 position,
                            Quat rotation = {}, const CarSpec& spec = {});

}  // namespace cs::vehicle
