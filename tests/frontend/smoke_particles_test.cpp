// The smoke a preview emitter leaves: it goes with the emitter, while a wheel's puffs live on.

#include "frontend/smoke_particles.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/smoke_emitter.h"
#include "platform/store/memory_store.h"

namespace cs::frontend {
namespace {

TEST(SmokeParticles, AHiddenPreviewTakesItsHazeWithIt) {
  store::MemoryStore store;
  engine::Engine engine{store};
  engine::Scene scene(engine, 0);
  engine::SceneObject& preview = scene.create("Preview");
  preview.addComponent<engine::SmokeEmitter>().rate = 60;
  engine::SceneObject& other = scene.create("Other");
  other.addComponent<engine::SmokeEmitter>().rate = 60;
  scene.start();

  SmokeParticles smoke;
  for (int i = 0; i < 30; ++i) smoke.update(scene, 1.0f / 60, 1000);
  const size_t both = smoke.particles().size();
  ASSERT_GT(both, 20u);

  // Hidden in the middle of its puffs' lives: none of them linger, the other's stay.
  preview.setActive(false);
  smoke.update(scene, 1.0f / 60, 1000);
  EXPECT_GT(smoke.particles().size(), 0u);
  EXPECT_LT(smoke.particles().size(), both / 2 + 3);
  for (const SmokeParticle& p : smoke.particles()) EXPECT_NE(p.emitter, nullptr);
  other.setActive(false);
  smoke.update(scene, 1.0f / 60, 1000);
  EXPECT_TRUE(smoke.particles().empty());
}

}  // namespace
}  // namespace cs::frontend
