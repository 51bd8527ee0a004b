#include "platform/vehicle/car_placement.h"

#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/suspension.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

namespace {

// How far above a wheel's place the ground is looked for (a spot set into a rise), and below.
constexpr float kSearchAbove = 2.0f;
constexpr float kSearchBelow = 6.0f;

}  // namespace

bool placeCar(VehicleController& car, Vec3 position, Quat rotation) {
  engine::Transform& root = car.object().transform();
  root.setPosition(position);
  root.setRotation(rotation);
  // The car may be placed before its controller has looked its parts up.
  auto* body = car.object().getComponent<physics::RigidBody>();
  if (body) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  const std::vector<WheelCollider*>& wheels = car.wheels();
  auto* world = physics::PhysicsWorld::find(car.scene());
  if (wheels.empty() || !world) {
    for (WheelCollider* w : wheels) w->rest(0);
    return false;
  }

  // Each wheel at rest holds its share of the weight on its spring.
  float mass = body ? body->mass() : 0;
  float share = mass * 9.81f / static_cast<float>(wheels.size());
  Vec3 up = rotation * Vec3::up();
  physics::CastFilter filter{car.wheelLayers, physics::QueryTriggers::Ignore, body};
  float lift = 0;  // along the world's up, the mean over the wheels
  std::vector<float> rest(wheels.size(), 0.0f);
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider& w = *wheels[i];
    Vec3 top = w.transform().position() - up * w.strokeDrop();
    physics::RaycastHit hit;
    if (!world->raycast(top + up * kSearchAbove, up * -1.0f, hit, kSearchAbove + kSearchBelow,
                        filter)) {
      for (WheelCollider* each : wheels) each->rest(0);
      return false;
    }
    float rate = restingRate(w.spring, share, w.suspensionDistance);
    rest[i] = settledCompression(rate, share, w.suspensionDistance);
    // The top of the travel stands this far from the ground along the car's up.
    float reach = w.suspensionDistance - rest[i] + w.radius;
    Vec3 wanted = hit.point + up * reach;
    lift += wanted.y - top.y;
  }
  lift /= static_cast<float>(wheels.size());
  root.setPosition(position + Vec3{0, lift, 0});
  for (size_t i = 0; i < wheels.size(); ++i) wheels[i]->rest(rest[i]);
  return true;
}

}  // namespace cs::vehicle
