#pragma once
// The automation's view of the player's car, live: "PlayerCar.speedKmh",
// "PlayerCar.driftAngleDegrees" (signed), "PlayerCar.drifting", "PlayerCar.rpm" and
// "PlayerCar.gear". They read whichever car the scene's vehicle manager has as the player's,
// as the physics step left it; empty when there is none.

namespace cs::engine {
class Scene;
}

namespace cs::vehicle {

void registerPlayerCarFields(engine::Scene& scene);

}  // namespace cs::vehicle
