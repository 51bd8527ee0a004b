/*
 * Applies the drone's torques and forces on each physics step. onFrame copies the stick values
 * into Rx, Ry, Lx and Ly, and onPhysicsStep uses them when Mobile is set or reads the keys when it
 * is not. Levelling, turning and lift come first in a step, then thrust, and keepInBounds ends it
 * by correcting position and velocity directly. The camera is moved and tilted in local terms,
 * apart from the flight.
 */
#include "race/drone/drone_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "race/drone/drone_canvas.h"

namespace cs {

float droneLevellingTorque(float a) {
  // Angles above 180 are tilts the other way, so the torque changes sign: 20 gives -10, and 340,
  // which is 20 below level, gives 10.
  if (a > 10 && a <= 180) return -10;
  if (a > 180 && a <= 350) return 10;
  if (a > 1 && a <= 10) return -3;
  if (a > 350 && a < 359) return 3;
  return 0;
}

void DroneControlC::ChangeCam1() {
  if (Cam) Cam->setLocalPosition({0, 0, 0.24f});
}

void DroneControlC::ChangeCam2() {
  if (Cam) Cam->setLocalPosition({0, 0.6f, -1.8f});
}

void DroneControlC::SetCameraPitch(float degrees) {
  CameraPitch = std::clamp(degrees, 0.0f, kMaxPitch);
  if (Cam) Cam->setLocalRotation(Quat::euler(CameraPitch, 0, 0));
}

void DroneControlC::onFirstFrame() {
  ChangeCam1();
  SetCameraPitch(CameraPitch);
}

void DroneControlC::onFrame() {
  const engine::Input& input = scene().engine().input();
  // Unscaled time, so the tilt keys work at the same rate when the game's time is slowed or
  // stopped.
  const float dt = scene().engine().time().unscaledDeltaTime;
  constexpr float kPitchSpeed = 45;  // degrees per second while Q or E is held
  if (input.getKey(engine::Key::Q)) SetCameraPitch(CameraPitch - kPitchSpeed * dt);
  if (input.getKey(engine::Key::E)) SetCameraPitch(CameraPitch + kPitchSpeed * dt);
  if (RButton) {
    if (auto* r = RButton->getComponent<DroneCanvasC>()) {
      Rx = r->Rx;
      Ry = r->Ry;
    }
  }
  if (LButton) {
    if (auto* l = LButton->getComponent<DroneCanvasC>()) {
      Lx = l->Lx;
      Ly = l->Ly;
    }
  }
}

void DroneControlC::onPhysicsStep() {
  if (!Drone) return;
  physics::RigidBody& body = *Drone;
  const engine::Input& input = scene().engine().input();
  using engine::Key;

  DroneRotation = Drone->transform().localEulerAngles();
  body.addRelativeTorque({0, 0, droneLevellingTorque(DroneRotation.z)});
  if (Mobile) {
    body.addRelativeTorque({0, Lx / 5, 0});
  } else {
    if (input.getKey(Key::A)) body.addRelativeTorque({0, static_cast<float>(-Tilt), 0});
    if (input.getKey(Key::D)) body.addRelativeTorque({0, static_cast<float>(Tilt), 0});
  }
  body.addRelativeTorque({droneLevellingTorque(DroneRotation.x), 0, 0});
  body.addForce({0, kLift, 0});
  if (Mobile) {
    stickFlight();
  } else {
    keyboardFlight();
  }
  keepInBounds();
}

// Over the ceiling or beyond the leash the drone loses the speed that took it there and is put
// back on the boundary, so it can always fly back but never away.
void DroneControlC::keepInBounds() {
  physics::RigidBody& body = *Drone;
  engine::Transform& t = Drone->transform();
  Vec3 p = t.position();
  Vec3 v = body.velocity();
  bool moved = false;
  if (p.y > kCeiling) {
    p.y = kCeiling;
    v.y = std::min(v.y, 0.0f);
    moved = true;
  }
  if (Target) {
    Vec3 c = Target->position();
    Vec3 off{p.x - c.x, 0, p.z - c.z};
    float d = off.length();
    if (d > kMaxDistance) {
      Vec3 out = off * (1 / d);
      // With the car at the origin, a drone at {150, 20, 0} goes back to {120, 20, 0}. A velocity
      // of {5, 0, 3} then loses its outward part and becomes {0, 0, 3}, so the drone can still
      // slide along the edge.
      p = {c.x + out.x * kMaxDistance, p.y, c.z + out.z * kMaxDistance};
      float away = dot(v, out);
      if (away > 0) v -= out * away;
      moved = true;
    }
  }
  if (!moved) return;
  t.setPosition(p);
  body.setVelocity(v);
}

void DroneControlC::keyboardFlight() {
  physics::RigidBody& body = *Drone;
  const engine::Input& input = scene().engine().input();
  using engine::Key;
  const float fb = static_cast<float>(ForwardBackward);
  const float side = static_cast<float>(FlyLeftRight);
  const float up = static_cast<float>(UpDown);
  if (input.getKey(Key::W)) {
    body.addRelativeForce({0, 0, fb});
    // Cancels the gentle levelling of -3 but not the -10 past 10 degrees, so holding W leans the
    // drone to about 10 degrees.
    body.addRelativeTorque({3, 0, 0});
  }
  if (input.getKey(Key::Left)) {
    body.addRelativeForce({-side, 0, 0});
    body.addRelativeTorque({0, 0, 10});
  }
  if (input.getKey(Key::Right)) {
    body.addRelativeForce({side, 0, 0});
    body.addRelativeTorque({0, 0, -10});
  }
  if (input.getKey(Key::S)) {
    body.addRelativeForce({0, 0, -fb});
    body.addRelativeTorque({-3, 0, 0});
  }
  if (input.getKey(Key::Up)) body.addRelativeForce({0, up, 0});
  if (input.getKey(Key::Down)) body.addRelativeForce({0, -up, 0});
}

void DroneControlC::stickFlight() {
  physics::RigidBody& body = *Drone;
  // At the default strengths 10 units of stick give Ly 100 and a force of 50, the same as holding
  // W.
  body.addRelativeForce({0, 0, Ly * 0.5f});
  if (Ly > 5) body.addRelativeTorque({3, 0, 0});
  if (Ly < -5) body.addRelativeTorque({-3, 0, 0});
  body.addRelativeForce({Rx / 3, 0, 0});
  // 6 outweighs the gentle levelling of 3 but not the strong 10, so the roll also stays near 10
  // degrees.
  if (Rx > 5) body.addRelativeTorque({0, 0, -6});
  if (Rx < -5) body.addRelativeTorque({0, 0, 6});
  body.addRelativeForce({0, Ry / 6, 0});
}

}  // namespace cs
