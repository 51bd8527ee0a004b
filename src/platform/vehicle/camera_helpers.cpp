/*
 * Places two kinds of camera stand around the active player car, each looked up again every frame.
 * The fixed stand stays put and turns to face the car until the car is too far away, then
 * changePosition() picks a new spot. The cinematic stand moves with the car and turns, which
 * swings its child pivot round in a circle.
 */
#include "platform/vehicle/camera_helpers.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace cs::vehicle {

namespace {

VehicleController* playerCar(const engine::Scene& scene) {
  auto* m = VehicleSceneManager::find(scene);
  return m ? m->activePlayerVehicle() : nullptr;
}

}  // namespace

FixedCameraHelper* FixedCameraHelper::find(const engine::Scene& scene) {
  auto all = scene.componentsOfType<FixedCameraHelper>();
  return all.empty() ? nullptr : all.front();
}

void FixedCameraHelper::changePosition() {
  VehicleController* car = playerCar(scene());
  if (!car) return;
  Vec3 p = car->position();
  Vec3 along = car->rigidBody() ? car->rigidBody()->velocity() : Vec3{};
  along.y = 0;
  // Below 1 m/s the velocity gives no dependable direction, so the car's heading is used.
  if (along.length() < 1) along = car->rotation() * Vec3::forward();
  along = along.normalized();
  Vec3 side = cross(Vec3::up(), along);
  // With the defaults the spot is 30 m ahead and 6 m aside, well inside maxDistance, so the next
  // frame does not jump again.
  Vec3 spot = p + along * (maxDistance * 0.6f) + side * sideOffset;
  float ground = p.y;
  physics::RaycastHit hit;
  physics::CastFilter filter;
  filter.triggers = physics::QueryTriggers::Ignore;
  filter.ignoreBody = car->rigidBody();
  // The ray runs from 50 m above the car's height to 50 m below it. On a miss the car's own height
  // serves as the ground.
  if (physics::PhysicsWorld::of(scene()).raycast(spot + Vec3{0, 50, 0}, {0, -1, 0}, hit, 100,
                                                 filter)) {
    ground = hit.point.y;
  }
  transform().setPosition({spot.x, ground + height, spot.z});
}

void FixedCameraHelper::onFrame() {
  if (!canTrackNow) return;
  VehicleController* car = playerCar(scene());
  if (!car) return;
  if (distance(transform().position(), car->position()) > maxDistance) changePosition();
  transform().lookAt(car->position() + Vec3{0, 0.5f, 0});
}

CinematicCameraHelper* CinematicCameraHelper::find(const engine::Scene& scene) {
  auto all = scene.componentsOfType<CinematicCameraHelper>();
  return all.empty() ? nullptr : all.front();
}

void CinematicCameraHelper::onCreate() {
  if (!pivot) pivot = &scene().create("CinematicPivot", &object());
}

void CinematicCameraHelper::onFrame() {
  VehicleController* car = playerCar(scene());
  if (!car || !pivot) return;
  // At 12 degrees per second a full circle takes 30 seconds, whatever the frame rate.
  yaw_ = wrapAngle360(yaw_ + orbitSpeed * scene().engine().time().deltaTime);
  transform().setPosition(car->position());
  transform().setRotation(Quat::euler(0, yaw_, 0));
  pivot->transform().setLocalPosition({0, height, -distance});
  pivot->transform().lookAt(car->position() + Vec3{0, 0.6f, 0});
}

}  // namespace cs::vehicle
