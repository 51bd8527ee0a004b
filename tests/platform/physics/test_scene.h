#pragma once
// A scene with an engine around it, stepped by hand the way the engine loop does it.

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/store/memory_store.h"

namespace cs::testing {

struct TestScene {
  store::MemoryStore store;
  engine::Engine engine{store};
  engine::Scene scene{engine, 1};
  float dt = 1.0f / 60.0f;

  physics::PhysicsWorld& world() { return physics::PhysicsWorld::of(scene); }
  engine::SceneObject& create(const char* name, engine::SceneObject* parent = nullptr) {
    return scene.create(name, parent);
  }
  void start() {
    scene.start();
    scene.firstFrames();
  }
  // One fixed step and one frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine.time().deltaTime = dt;
      engine.time().inFixedStep = true;
      scene.physicsStep(dt);
      engine.time().inFixedStep = false;
      scene.firstFrames();
      scene.frame();
      scene.afterFrame();
      scene.removeDestroyed();
    }
  }
  void seconds(float s) { step(static_cast<int>(s / dt + 0.5f)); }
};

}  // namespace cs::testing
