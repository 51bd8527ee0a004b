#pragma once
// The options' dice: a seeded generator, so a test (or a replay) can fix what a case pays out
// and which colour the garage's showroom car gets.

#include <cstdint>
#include <random>

namespace cs {

class RandomSource {
 public:
  // Seeded from the device's entropy.
  RandomSource();
  explicit RandomSource(uint32_t seed) : engine_(seed) {}
  void seed(uint32_t s) { engine_.seed(s); }

  // Uniform in [lo, hi], both ends reachable.
  float range(float lo, float hi);
  // Uniform integer in [lo, hi], both ends included.
  int range(int lo, int hi);
  // True with the given chance (0..1).
  bool chance(float p);

 private:
  std::mt19937 engine_;
};

}  // namespace cs
