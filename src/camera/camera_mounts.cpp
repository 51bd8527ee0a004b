/*
 * Finds a car's camera mounts by kind and keeps two helper viewpoints on the player's car. Both
 * helpers look the active car up again on each call instead of holding a pointer, and do nothing
 * while there is none. The fixed one stands still and turns until the car is too far off; the
 * cinematic one sits on the car and spins, which swings its pivot around it.
 */
#include "camera/camera_mounts.h"

#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs {

CameraMount* findCameraMount(engine::SceneObject& car, CameraMount::Kind kind) {
  std::vector<CameraMount*> mounts;
  car.getComponentsInChildren<CameraMount>(mounts, true);
  for (CameraMount* m : mounts) {
    if (m->kind == kind) return m;
  }
  return nullptr;
}

vehicle::VehicleController* FixedCameraHelper::target() const {
  auto* manager = vehicle::VehicleSceneManager::find(scene());
  return manager ? manager->activePlayerVehicle() : nullptr;
}

void FixedCameraHelper::ChangePosition() {
  vehicle::VehicleController* car = target();
  if (!car) return;
  const engine::Transform& t = car->transform();
  // The count's parity picks the side: the first viewpoint is 7 to the right by default, the
  // second 7 to the left.
  float side = (viewpointsTaken++ % 2 == 0) ? sideOffset : -sideOffset;
  Vec3 flatForward{t.forward().x, 0, t.forward().z};
  // A car pointing straight up or down has no flat heading to normalise, so world forward stands
  // in.
  if (flatForward.lengthSquared() < 1e-6f) flatForward = Vec3::forward();
  flatForward = flatForward.normalized();
  Vec3 flatRight = cross(Vec3::up(), flatForward);
  transform().setPosition(t.position() + flatForward * viewpointDistance + flatRight * side +
                          Vec3::up() * height);
  transform().lookAt(t.position());
}

void FixedCameraHelper::onAfterFrame() {
  if (!canTrackNow) return;
  vehicle::VehicleController* car = target();
  if (!car) return;
  // A fresh viewpoint is about 26 from the car by default, well under 60. Offsets reaching past
  // maxDistance would make it jump every frame.
  if (distance(transform().position(), car->position()) > maxDistance) ChangePosition();
  transform().lookAt(car->position());
}

void CinematicCameraHelper::onCreate() {
  if (!pivot) pivot = object().find("Pivot");
}

void CinematicCameraHelper::onAfterFrame() {
  auto* manager = vehicle::VehicleSceneManager::find(scene());
  vehicle::VehicleController* car = manager ? manager->activePlayerVehicle() : nullptr;
  if (!car || !pivot) return;
  // At the default 10 degrees per second a full circle takes 36 seconds; wrapping keeps the angle
  // from growing without limit.
  angle_ = wrapAngle360(angle_ + turnSpeed * scene().engine().time().deltaTime);
  transform().setPosition(car->position());
  transform().setRotation(Quat::euler(0, angle_, 0));
  pivot->transform().setLocalPosition({0, 3, -9});
  pivot->transform().setLocalRotation(Quat::euler(12, 0, 0));
}

}  // namespace cs
