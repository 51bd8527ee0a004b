#include "platform/vehicle/drivetrain.h"

#include <algorithm>

#include "platform/core/math.h"

namespace cs::vehicle {

float torqueFraction(const EngineSpec& e, float rpm) {
  if (rpm >= e.maxRpm) return 0;
  const auto& r = e.curveRpm;
  const auto& t = e.curveTorque;
  size_t n = std::min(r.size(), t.size());
  if (n == 0) return 1;
  if (rpm <= r[0]) return t[0];
  for (size_t i = 1; i < n; ++i) {
    if (rpm <= r[i]) return lerp(t[i - 1], t[i], (rpm - r[i - 1]) / (r[i] - r[i - 1]));
  }
  return t[n - 1];
}

float Gearbox::ratioOf(int g) const {
  if (g < 0) return -spec.reverseRatio * spec.finalDrive;
  if (g == 0 || g > topGear()) return 0;
  return spec.ratios[static_cast<size_t>(g - 1)] * spec.finalDrive;
}

float Gearbox::ratio() const {
  return ratioOf(gear_);
}

void Gearbox::shiftTo(int g) {
  g = std::clamp(g, -1, topGear());
  if (g == gear_) return;
  gear_ = g;
  shiftTimer_ = spec.shiftTime;
}

void Gearbox::automatic(const EngineSpec& e, float rpm, float threshold) {
  if (gear_ < 1 || shifting()) return;
  float up = e.idleRpm + clamp(threshold, 0.3f, 1.0f) * (e.maxRpm - e.idleRpm);
  up = std::min(up, e.maxRpm - 150.0f);
  if (rpm > up && gear_ < topGear()) {
    shiftTo(gear_ + 1);
    return;
  }
  if (gear_ > 1) {
    // Down only when the lower gear would not go straight back up.
    float lower = rpm * ratioOf(gear_ - 1) / ratioOf(gear_);
    float down = e.idleRpm + 0.3f * (up - e.idleRpm);
    if (rpm < down && lower < up * 0.85f) shiftTo(gear_ - 1);
  }
}

}  // namespace cs::vehicle
