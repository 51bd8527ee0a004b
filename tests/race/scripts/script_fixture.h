#pragma once
// One empty scene over an in-memory store for the small scene scripts; `build` fills it.

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/memory_store.h"

namespace cs::test {

using engine::SceneObject;

struct ScriptScene {
  store::MemoryStore store;
  engine::Engine engine{store};

  explicit ScriptScene(std::function<void(engine::Scene&)> build) {
    engine.setSceneBuilder([build](int, engine::Scene& s) {
      build(s);
      return true;
    });
    engine.loadSceneNow(1);
  }
  engine::Scene& scene() { return *engine.scene(); }
  void frame(float dt = 1.0f / 60.0f) { engine.runFrame(dt); }
  void seconds(float s, float dt = 1.0f / 60.0f) {
    for (int i = 0, n = static_cast<int>(s / dt + 0.5f); i < n; ++i) frame(dt);
  }
};

}  // namespace cs::test
