#include "options/random_source.h"

namespace cs {

RandomSource::RandomSource() : engine_(std::random_device{}()) {}

float RandomSource::range(float lo, float hi) {
  // A uniform word scaled by its largest value, so hi itself can come out.
  double u =
      double(engine_() - std::mt19937::min()) / double(std::mt19937::max() - std::mt19937::min());
  return float(double(lo) + (double(hi) - double(lo)) * u);
}

int RandomSource::range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

bool RandomSource::chance(float p) {
  return range(0.0f, 1.0f) < p;
}

}  // namespace cs
