#pragma once
// A race scene in miniature: the package's car (body, chassis, wheels, hood and wheel mounts)
// registered as the player's, and the driving camera built as the race builds it. The car's
// controller is switched off so its read-outs (speed, direction, drift) are set by hand.

#include <memory>

#include <gtest/gtest.h>

#include "camera/race_chase_camera.h"
#include "camera/zvk_camera.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/memory_store.h"
#include "platform/vehicle/camera_helpers.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::test {

class ChaseFixture : public ::testing::Test {
 protected:
  store::MemoryStore store;
  engine::Engine engine{store};
  std::unique_ptr<engine::Scene> scene;
  engine::SceneObject* car = nullptr;
  vehicle::VehicleController* controller = nullptr;
  physics::RigidBody* body = nullptr;
  ChaseCameraRig rig;

  ZVK_Camera& cam() { return *rig.chase; }
  engine::Time& time() { return engine.time(); }

  void TearDown() override { scene.reset(); }

  // Builds the scene; `configure` may touch the camera before its object is created.
  void build() {
    scene = std::make_unique<engine::Scene>(engine, 1);
    physics::PhysicsWorld::of(*scene).setGravity(Vec3::zero());
    controller = &vehicle::buildCar(*scene, "Car", Vec3::zero());
    controller->setEnabled(false);
    car = &controller->object();
    body = car->getComponent<physics::RigidBody>();
    body->setUseGravity(false);
    vehicle::VehicleSceneManager::of(*scene).registerPlayerVehicle(controller);
    rig = buildChaseCamera(*scene);
  }

  void start() {
    if (!scene) build();
    time().time = 0;
    scene->start();
    scene->firstFrames();
  }

  // One frame: per-frame then after-frame steps.
  void frame(float dt = 1.0f / 60.0f) {
    time().deltaTime = dt;
    time().unscaledDeltaTime = dt;
    time().time += dt;
    scene->firstFrames();
    scene->frame();
    scene->afterFrame();
    engine.input().endFrame();
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  static void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

}  // namespace cs::test
