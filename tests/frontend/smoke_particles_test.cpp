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

// At half density half the puffs come, each larger and thicker, but no thicker than two stacked.
TEST(SmokeParticles, HalfDensitySpawnsHalfThePuffsThickerAndLarger) {
  store::MemoryStore store;
  engine::Engine engine{store};
  engine::Scene scene(engine, 0);
  auto& emitter = scene.create("Burnout").addComponent<engine::SmokeEmitter>();
  emitter.rate = 60;
  scene.start();

  SmokeParticles full, half;
  for (int i = 0; i < 60; ++i) {
    full.update(scene, 1.0f / 60, 1000);
    half.update(scene, 1.0f / 60, 1000, 0.5f);
  }
  const auto& a = full.particles();
  const auto& b = half.particles();
  ASSERT_GT(a.size(), 20u);
  EXPECT_NEAR(static_cast<double>(b.size()), a.size() * 0.5, 2.0);
  auto mean = [](const std::vector<SmokeParticle>& ps, auto f) {
    double sum = 0;
    for (const SmokeParticle& p : ps) sum += f(p);
    return sum / static_cast<double>(ps.size());
  };
  const double alphaFull = mean(a, [](const SmokeParticle& p) { return p.color.a; });
  const double alphaHalf = mean(b, [](const SmokeParticle& p) { return p.color.a; });
  EXPECT_GT(alphaHalf, alphaFull * 1.3);
  EXPECT_LT(alphaHalf, 1 - (1 - alphaFull) * (1 - alphaFull) + 1e-3);  // at most two stacked
  EXPECT_GT(mean(b, [](const SmokeParticle& p) { return p.endSize; }),
            1.1 * mean(a, [](const SmokeParticle& p) { return p.endSize; }));
}

}  // namespace
}  // namespace cs::frontend
