#pragma once
// Flies the camera drone: every physics step it levels itself, turns, holds itself up against
// gravity and thrusts with the keyboard or with the two on-screen sticks.

#include "platform/engine/component.h"

namespace cs::engine {
class SceneObject;
class Transform;
}  // namespace cs::engine
namespace cs::physics {
class RigidBody;
}

namespace cs {

// The levelling torque for one tilt angle (degrees, 0 to 360): strong beyond 10 degrees, gentle
// from 1 to 10, none within about a degree of level.
float droneLevellingTorque(float angleDeg);

class DroneControlC : public engine::Component {
 public:
  physics::RigidBody* Drone = nullptr;
  engine::SceneObject* RButton = nullptr;
  engine::SceneObject* LButton = nullptr;
  engine::Transform* Cam = nullptr;
  int ForwardBackward = 50;
  int Tilt = 50;
  int FlyLeftRight = 50;
  int UpDown = 50;
  Vec3 DroneRotation;
  bool Mobile = false;
  float Rx = 0;
  float Ry = 0;
  float Lx = 0;
  float Ly = 0;

  // The close camera position (under the drone's nose) and the chase one behind it.
  void ChangeCam1();
  void ChangeCam2();

  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

  // What holds the drone up each step, in world axes; with the drone's mass near this over g it
  // hovers.
  static constexpr float kLift = 9;

 private:
  void keyboardFlight();
  void stickFlight();
};

}  // namespace cs
