#pragma once
// Tyre smoke: particles spawned by the scene's smoke emitters and by sliding wheels, moved on the
// CPU and drawn as soft camera-facing puffs.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace cs::engine {
class Scene;
}

namespace cs::frontend {

struct SmokeParticle {
  Vec3 position, velocity;
  float age = 0, life = 1;
  float startSize = 0.5f, endSize = 3;
  Color color;  // linear colour, peak alpha
  // The emitter it came from (null for a sliding wheel's puffs): a hidden emitter takes its
  // haze with it, so a preview leaves nothing behind.
  const void* emitter = nullptr;
};

class SmokeParticles {
 public:
  // Spawns from the scene's emitters and wheels, then moves everything by dt seconds. With a
  // density below 1 only that share of the puffs is spawned, each larger and thicker, so the
  // cloud covers about as much with fewer, cheaper to draw.
  void update(engine::Scene& scene, float dt, int maxParticles, float density = 1);
  const std::vector<SmokeParticle>& particles() const { return particles_; }
  void clear();
  // Position and size (xyzw) and colour (rgba) of each alive particle, six vertices each.
  void buildVertices(std::vector<float>& out) const;

 private:
  void emit(const void* source, Vec3 at, Vec3 velocity, float spread, float rate, float life,
            float size0, float size1, Color color, float dt, int maxParticles);
  float density_ = 1;
  float random();

  std::vector<SmokeParticle> particles_;
  std::unordered_map<const void*, float> carry_;  // fractional particles owed per source
  std::unordered_map<const void*, float> seen_;
  const void* emitterSource_ = nullptr;  // the emitter being spawned from, while it is
  uint32_t seed_ = 0x2545F491u;
};

}  // namespace cs::frontend
