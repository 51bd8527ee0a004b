#pragma once
// The race car's wheel: the package's wheel with the game's stance and brakes on top. On its
// first frame it reads the car's slot ("CurrentCar"), keeps "Fpos" and "Rpos" (the caliper
// divisors of the fitted front and rear sets) and sets its sideways offset from the flange
// keys; every frame it puts its brake caliper beside it.

#include "platform/engine/component.h"
#include "platform/vehicle/wheel_collider.h"

namespace cs::engine {
class Transform;
}

namespace cs::vehicle {

// A car's four brake calipers and its two front wheels.
class Brakes : public engine::Component {
 public:
  engine::Transform* FRbrake = nullptr;
  engine::Transform* FLbrake = nullptr;
  engine::Transform* RRbrake = nullptr;
  engine::Transform* RLbrake = nullptr;
  engine::Transform* FLwheel = nullptr;
  engine::Transform* FRwheel = nullptr;
};

class RaceWheel : public WheelCollider {
 public:
  Brakes* brakes = nullptr;  // the car's holder; looked up on the car when not set
  float Fpos = 0;
  float Rpos = 0;

  void onFirstFrame() override;
  void onFrame() override;

  // The caliper of this corner, if the holder has one.
  engine::Transform* caliper() const;
};

}  // namespace cs::vehicle
