#pragma once
// Puts a car down at a spot (the start line, a reset back onto the road, a second car beside
// the player) as a driver would find it parked there: standing still on its springs at its
// settled ride height over the ground below, its wheels at rest. Setting the root's pose alone
// keeps the body's speed and the wheels' last stroke and spin, and a spot above or in the
// road drops the car onto its bump stops.

#include "platform/core/math.h"

namespace cs::vehicle {

class VehicleController;

// True when the ground was found under the wheels; without it the car keeps `position` as
// given (still stopped).
bool placeCar(VehicleController& car, Vec3 position, Quat rotation);

}  // namespace cs::vehicle
