#pragma once
// The automation's view of a car, live: "<prefix>.speedKmh", "<prefix>.driftAngleDegrees"
// (signed), "<prefix>.drifting", "<prefix>.rpm", "<prefix>.gear", "<prefix>.wheelsOnGround"
// (0 to 4) and "<prefix>.height" (the root's height, m). "PlayerCar" reads whichever car the
// scene's vehicle manager has as the player's, as the physics step left it; every field is
// empty while there is no such car.

#include <functional>
#include <string>

namespace cs::engine {
class Scene;
}

namespace cs::vehicle {

class VehicleController;

void registerCarFields(engine::Scene& scene, const std::string& prefix,
                       std::function<const VehicleController*()> car);
void registerPlayerCarFields(engine::Scene& scene);

}  // namespace cs::vehicle
