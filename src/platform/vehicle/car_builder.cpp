/*
 * Assembles a car from a CarSpec as one root object with a rigid body, a box chassis, four wheel
 * children and two camera mounts. All offsets are local to the root, so the root's position and
 * rotation place the whole car. The controller goes on last, when the body and wheels it works
 * with already exist, and is what the caller gets back.
 */
#include "platform/vehicle/car_builder.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/camera_mounts.h"
#include "platform/vehicle/race_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::vehicle {

VehicleController& buildCar(engine::Scene& scene, const std::string& name, Vec3 position,
                            Quat rotation, const CarSpec& spec) {
  engine::SceneObject& root = scene.create(name);
  root.setTag("Car");
  root.setLayer(VehicleSettings::of(scene.engine()).vehicleLayerIndex);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  auto& body = root.addComponent<physics::RigidBody>();
  body.setMass(spec.mass);
  body.setCenterOfMass(spec.centerOfMass);
  body.setAngularDrag(0.05f);
  // More roll inertia than a hollow box gives: a car's mass sits low and wide.
  body.setInertiaScale({1.0f, 1.0f, 1.6f});
  // The box is placed by its centre, so half its height is added to the bottom: 0.42 + 0.3 puts it
  // 0.72 m above the root by default.
  auto& chassis = root.addComponent<physics::BoxCollider>(
      spec.chassisSize, Vec3{0, spec.chassisBottom + spec.chassisSize.y * 0.5f, 0});
  chassis.setFriction(0.3f);

  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    // The index follows the order of the names: 0 and 1 are front, odd is right. Wheel 2 is rear
    // left, at x -0.78 and z -1.3 with the default track and wheelbase.
    bool front = i < 2;
    bool right = (i % 2) == 1;
    engine::SceneObject& w = scene.create(names[i], &root);
    w.setLayer(root.layer());
    w.transform().setLocalPosition({(right ? 0.5f : -0.5f) * spec.track, spec.wheelTop,
                                    (front ? 0.5f : -0.5f) * spec.wheelbase});
    WheelCollider& wc =
        spec.raceWheels ? w.addComponent<RaceWheel>() : w.addComponent<WheelCollider>();
    wc.isFront = front;
    wc.isRight = right;
    wc.radius = spec.wheelRadius;
    wc.suspensionDistance = spec.suspensionDistance;
    wc.rideTravel = spec.suspensionDistance;
    if (!front) {
      // A drift car: a touch less side grip at the back.
      wc.tyre.sidewaysGrip = 0.95f;
    }
  }
  engine::SceneObject& hood = scene.create("HoodCamera", &root);
  // The mount offsets are fixed and do not follow the spec's sizes.
  hood.transform().setLocalPosition({0, 1.15f, 0.4f});
  hood.addComponent<HoodCameraMount>();
  engine::SceneObject& wheelCam = scene.create("WheelCamera", &root);
  wheelCam.transform().setLocalPosition({-1.0f, 0.5f, 0.6f});
  wheelCam.addComponent<WheelCameraMount>();
  return root.addComponent<VehicleController>();
}

}  // namespace cs::vehicle
