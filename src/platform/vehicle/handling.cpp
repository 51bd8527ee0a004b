/*
 * Writes a car's handling values onto its controller, body and wheels; zero or less keeps the
 * current setting, except for torqueScale, which is always written.
 */
#include "platform/vehicle/handling.h"

#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace cs::vehicle {

void applyHandling(VehicleController& car, const Handling& h) {
  car.torqueScale = h.torqueScale;
  if (h.steerLock > 0) car.steerAngle = h.steerLock;
  // The three factors are set together, so the roll factor of 1.6 from buildCar is repeated here.
  if (h.yawInertia > 0 && car.rigidBody())
    car.rigidBody()->setInertiaScale({1.0f, h.yawInertia, 1.6f});
  for (WheelCollider* w : car.wheels()) {
    float grip = w->isFront ? h.frontGrip : h.rearGrip;
    if (grip > 0) w->tyre.sidewaysGrip = grip;
    if (h.spring > 0) w->spring = h.spring;
    if (h.damper > 0) w->damper = h.damper;
  }
}

}  // namespace cs::vehicle
