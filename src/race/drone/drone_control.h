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
  // The camera's tilt below the horizon (degrees, 0 to kMaxPitch): the tilt slider or Q and E.
  float CameraPitch = 25;
  // What the drone may not stray far from (the car), and how far and how high it may go.
  engine::Transform* Target = nullptr;
  static constexpr float kCeiling = 60;       // metres above the track
  static constexpr float kMaxDistance = 120;  // metres from the car, across the ground
  static constexpr float kMaxPitch = 85;

  // Sets the camera's tilt, kept within 0 (level) and kMaxPitch (straight down).
  void SetCameraPitch(float degrees);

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
  void keepInBounds();
};

}  // namespace cs
