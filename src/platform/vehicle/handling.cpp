#include "platform/vehicle/handling.h"

#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

void applyHandling(VehicleController& car, const Handling& h) {
  car.torqueScale = h.torqueScale;
  if (h.steerLock > 0) car.steerAngle = h.steerLock;
  // A car just built has not looked up its parts yet (that waits for the scene to start):
  // find them on its object.
  auto* body = car.object().getComponent<physics::RigidBody>();
  if (h.yawInertia > 0 && body) body->setInertiaScale({1.0f, h.yawInertia, 1.6f});
  std::vector<WheelCollider*> wheels;
  car.object().getComponentsInChildren<WheelCollider>(wheels);
  for (WheelCollider* w : wheels) {
    float grip = w->isFront ? h.frontGrip : h.rearGrip;
    if (grip > 0) w->tyre.sidewaysGrip = grip;
    if (h.spring > 0) w->spring = h.spring;
    if (h.damper > 0) w->damper = h.damper;
  }
}

}  // namespace cs::vehicle
