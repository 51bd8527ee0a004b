#pragma once
// What a car and a race scene offer the driving camera besides the car itself: the car's
// camera distance and height, the hood and wheel mounts the cockpit views ride on, and the
// fixed and cinematic helpers.

#include "platform/engine/component.h"

namespace cs::vehicle {
class VehicleController;
}

namespace cs {

// The car's own chase distance and height, on the car's root.
class CarCameraConfig : public engine::Component {
 public:
  float distance = 6;
  float height = 2;
};

// A place on the car the camera rig can be parented to.
class CameraMount : public engine::Component {
 public:
  enum class Kind { Hood, Wheel };
  CameraMount() = default;
  explicit CameraMount(Kind k) : kind(k) {}
  Kind kind = Kind::Hood;
};

// The first mount of a kind on the car or below it.
CameraMount* findCameraMount(engine::SceneObject& car, CameraMount::Kind kind);

// A trackside camera: while tracking it looks at the player car; asked to, it moves to a new
// viewpoint ahead of the car. It also moves on by itself once the car is far away.
class FixedCameraHelper : public engine::Component {
 public:
  bool canTrackNow = false;
  float viewpointDistance = 25;  // ahead of the car
  float sideOffset = 7;          // alternating left and right
  float height = 2.5f;
  float maxDistance = 60;  // a car this far away sends it to the next viewpoint
  int viewpointsTaken = 0;

  void ChangePosition();
  void onAfterFrame() override;

 private:
  vehicle::VehicleController* target() const;
};

// A slow circling viewpoint around the car; the camera rig rides on its pivot.
class CinematicCameraHelper : public engine::Component {
 public:
  engine::SceneObject* pivot = nullptr;
  float turnSpeed = 10;  // degrees per second
  void onCreate() override;
  void onAfterFrame() override;

 private:
  float angle_ = 0;
};

}  // namespace cs
