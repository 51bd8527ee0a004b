/*
 * Puts one car on flat ground as the player's vehicle and lets a test set its inputs and step it.
 * Inputs from `drive` stay as set while the scene steps, until something writes them again. With
 * `start` false the scene is left unstarted, so a test can alter the car first and then call
 * `start()` itself.
 */
#pragma once
// A car on flat ground, stepped by hand.

#include "../physics/test_scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::testing {

struct DrivingScene : TestScene {
  vehicle::VehicleController* car = nullptr;

  explicit DrivingScene(bool start = true, const vehicle::CarSpec& spec = {}) {
    create("Ground").addComponent<physics::PlaneCollider>();
    car = &vehicle::buildCar(scene, "Car", {0, 0.2f, 0}, {}, spec);
    vehicle::VehicleSceneManager::of(scene).registerPlayerVehicle(car);
    if (start) {
      this->start();
      seconds(1.0f);  // settle on the springs
    }
  }
  physics::RigidBody& body() { return *car->rigidBody(); }
  Vec3 position() { return car->transform().position(); }
  // Arguments left out are written as zero: `drive(1)` also centres the steering and releases both
  // brakes.
  void drive(float throttle, float steer = 0, float handbrake = 0, float brake = 0) {
    car->input.throttle = throttle;
    car->input.steer = steer;
    car->input.handbrake = handbrake;
    car->input.brake = brake;
  }
  // Full throttle straight ahead until the car does `kmh`.
  bool reach(float kmh, float maxSeconds = 30) {
    // The throttle is still down on return.
    drive(1);
    for (int i = 0; i < static_cast<int>(maxSeconds / dt); ++i) {
      if (car->speed >= kmh) return true;
      step();
    }
    return false;
  }
};

}  // namespace cs::testing
