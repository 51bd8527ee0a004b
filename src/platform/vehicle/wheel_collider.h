#pragma once
// One wheel of a car: a raycast suspension (spring, damper, travel) and a tyre. It sits on a
// child of the car at the top of its travel; the car's controller runs it each sub-step and
// turns its visual model (a scene object of the builder's choosing).

#include "platform/engine/component.h"
#include "platform/vehicle/tyre_model.h"

namespace cs::engine {
class SceneObject;
}

namespace cs::vehicle {

class WheelCollider : public engine::Component {
 public:
  // Set-up.
  float radius = 0.32f;
  float suspensionDistance = 0.2f;  // travel, m
  // The travel the car was built with. A suspension set that shortens the travel takes it off
  // the top (the wheel's stroke starts lower), so the car keeps its ride height.
  float rideTravel = 0;
  float spring = 42000;  // N/m
  float damper = 3200;   // N·s/m
  float inertia = 1.2f;  // kg·m² about the axle
  float camber = 0;      // degrees; the top leans out on a positive value
  bool isFront = true;
  bool isRight = false;
  TyreParams tyre;
  // The fitted wheel set: grip scales the tyre's friction both ways, response how soon it
  // bites (a higher one reaches its peak at a smaller slip angle).
  float setGrip = 1;
  float setResponse = 1;
  engine::SceneObject* wheelModel = nullptr;

  // Set by the controller each step.
  float steerAngle = 0;   // degrees, positive to the right
  float motorTorque = 0;  // N·m
  float brakeTorque = 0;  // N·m

  // State after the last sub-step.
  bool isGrounded = false;
  Vec3 contactPoint;
  Vec3 contactNormal;
  engine::SceneObject* groundObject = nullptr;
  float compression = 0;  // 0 fully out, 1 fully in
  float load = 0;         // N pressed into the ground
  float slipRatio = 0;
  float slipAngle = 0;        // degrees
  float angularVelocity = 0;  // rad/s, positive rolling forward
  float rotationAngle = 0;    // degrees, the visual spin
  // How far below its object the stroke starts.
  float strokeDrop() const {
    return rideTravel > suspensionDistance ? rideTravel - suspensionDistance : 0.0f;
  }
  float rpm() const { return angularVelocity * 60.0f / (2.0f * kPi); }
  // How hard the tyre slides, 0 gripping .. 1 and more sliding (for smoke and sound).
  float skid = 0;

  // Stands the wheel still at this stroke (m into its travel), as it is on a car put down at
  // rest: the next sub-step measures its stroke speed from here, not from where it was before.
  void rest(float strokeMetres) {
    lastCompression_ = strokeMetres;
    compression = suspensionDistance > 0 ? strokeMetres / suspensionDistance : 0;
    angularVelocity = slipRatio = slipAngle = skid = 0;
  }

 private:
  friend class VehicleController;
  float lastCompression_ = 0;  // metres
};

}  // namespace cs::vehicle
