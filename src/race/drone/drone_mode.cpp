#include "race/drone/drone_mode.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/drone/drone_control.h"
#include "race/level_manager.h"

namespace cs {

namespace {
// The drone starts behind and above the car, facing the way the car faces, its camera tilted
// down onto the car.
constexpr float kLaunchBack = 9;
constexpr float kLaunchUp = 4.5f;
}  // namespace

Vec3 droneLaunchPosition(Vec3 car, Vec3 carForward) {
  Vec3 flat{carForward.x, 0, carForward.z};
  flat = flat.length() > 1e-4f ? flat.normalized() : Vec3{0, 0, 1};
  return car - flat * kLaunchBack + Vec3{0, kLaunchUp, 0};
}

bool carReleasedToPlayer(const LevelManager& L) {
  if (L.IsFinished) return false;
  switch (L._Level_Type) {
    case LevelType::Training:
      return true;
    case LevelType::TimeAttack:
      return L.start;
    case LevelType::Knocker:
      return L.t <= L.timesvetofor;
  }
  return false;
}

void DroneOn(LevelManager& L, engine::SceneObject* Drone) {
  if (Drone) {
    LevelManager::Vehicle* v = L.car();
    auto* control = Drone->getComponent<DroneControlC>();
    if (v && v->Body) {
      const engine::Transform& car = v->Body->transform();
      Vec3 at = droneLaunchPosition(car.position(), car.forward());
      Vec3 flat = car.position() - at;
      flat.y = 0;
      Drone->transform().setPosition(at);
      Drone->transform().setRotation(Quat::lookRotation(flat.normalized()));
      if (control) {
        control->Target = &v->Body->transform();
        // Aim at the car's roof from the launch point.
        float pitch = std::atan2(kLaunchUp - 0.8f, flat.length()) * kRad2Deg;
        control->SetCameraPitch(pitch);
      }
    }
    // A drone launched again starts from rest, not with the speed it was put away at.
    if (auto* body = Drone->getComponent<physics::RigidBody>()) {
      body->setVelocity({});
      body->setAngularVelocity({});
    }
    Drone->setActive(true);
  }
  L.ResumeGame();
  L.DroneON = true;
  if (vehicle::VehicleController* c = L.carScript()) c->canControl = false;
}

void DroneOff(LevelManager& L, engine::SceneObject* Drone) {
  if (Drone) Drone->setActive(false);
  L.DroneON = false;
  if (!carReleasedToPlayer(L)) return;
  if (vehicle::VehicleController* c = L.carScript()) {
    c->canControl = true;
    c->setHandbrakeInput(0);
  }
}

}  // namespace cs
