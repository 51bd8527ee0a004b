#pragma once
// A car's handling values, as the catalog gives them per car: how the catalog's engine-torque
// figure turns into torque at the crank, tyre grip front and rear, steering lock, how heavy the
// car turns, and its springs. What is absent keeps the controller's own value.

namespace cs::vehicle {

class VehicleController;

struct Handling {
  float torqueScale = 1;  // crank N·m per point of the catalog's (and the upgrades') torque
  float frontGrip = 0;    // sideways friction of the front tyres; 0 keeps the built value
  float rearGrip = 0;
  float steerLock = 0;   // degrees of full lock at rest
  float yawInertia = 0;  // turning inertia against a plain box of the car's size
  float spring = 0;      // N/m per wheel
  float damper = 0;      // N·s/m per wheel
};

void applyHandling(VehicleController& car, const Handling& h);

}  // namespace cs::vehicle
