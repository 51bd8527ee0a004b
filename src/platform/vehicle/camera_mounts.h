#pragma once
// Markers and helpers the chase camera finds on a car or in the scene.

#include "platform/engine/component.h"

namespace cs::engine {
class SceneObject;
}

namespace cs::vehicle {

// Where the bonnet camera sits (a child of the car).
class HoodCameraMount : public engine::Component {};
// Where the wheel camera sits (a child of the car).
class WheelCameraMount : public engine::Component {};

// A car's own chase-camera distance and height.
class VehicleCameraConfig : public engine::Component {
 public:
  float distance = 6;
  float height = 2;
};

}  // namespace cs::vehicle
