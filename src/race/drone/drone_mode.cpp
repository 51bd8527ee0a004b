#include "race/drone/drone_mode.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/level_manager.h"

namespace cs {

namespace {
constexpr Vec3 kLaunchOffset{0, 1, 5};
}  // namespace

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
    if (v && v->Body)
      Drone->transform().setPosition(v->Body->transform().position() + kLaunchOffset);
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
