#include "platform/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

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
    // With the default curve, 3500 rpm is halfway from 2500 to 4500, giving 0.925 of the peak.
    if (rpm <= r[i]) return lerp(t[i - 1], t[i], (rpm - r[i - 1]) / (r[i] - r[i - 1]));
  }
  return t[n - 1];
}

float engineRpmStep(const EngineSpec& e, float rpm, float wheelRpm, float throttle, bool clutchIn,
                    float h) {
  float next;
  if (clutchIn) {
    float target = e.idleRpm + throttle * (e.maxRpm - e.idleRpm);
    next = moveTowards(rpm, target, 9000.0f * h);
  } else {
    // Half throttle holds the engine at 2350 rpm by default until the wheels turn it faster.
    float launch = e.idleRpm + throttle * (3800.0f - e.idleRpm);
    next = std::max(wheelRpm, launch);
  }
  return std::max(next, e.idleRpm);
}

float driveTorque(const EngineSpec& e, const DriveRequest& r) {
  if (r.clutchIn) return 0;
  float sign = r.drivenOmega > 0 ? 1.0f : (r.drivenOmega < 0 ? -1.0f : 0.0f);
  float wheelRpm = std::fabs(r.drivenOmega * r.ratio) * 60.0f / (2.0f * kPi);
  float t;
  if (r.power > 0) {
    t = r.peakTorque * torqueFraction(e, r.rpm) * r.power * r.ratio * r.efficiency;
  } else {
    // Below idle the clutch slips and the drag falls with the wheels' speed: a car rolling to
    // a stop is not snapped back and forth by the full idle drag as its wheels cross zero.
    float drag = std::min(r.rpm, wheelRpm) / e.maxRpm;
    t = -sign * e.engineBraking * r.peakTorque * drag * std::fabs(r.ratio);
  }
  if (wheelRpm >= e.maxRpm && t * sign > 0) t = 0;
  return t;
}

float launchTorqueFactor(float spin) {
  // Full drive up to a spin of 0.6, 0.6 of it at 1.0, and never less than 0.35.
  return clamp(1.6f - spin, 0.35f, 1.0f);
}

SpinCap slideSpinCap(const SlideThrottle& s, float throttle, float spin) {
  if (throttle >= 1 || s.band <= 0) return {};
  float cap = s.floor + std::max(throttle, 0.0f) * (s.top - s.floor);
  float share = (cap - spin) / s.band;
  if (share >= 1) return {};
  if (share <= 0) return {0, 0};
  return {share, 1 / s.band};
}

float limitedSpin(const LimiterStep& s, float driven) {
  float coast = s.spin - s.load * s.h / (s.inertia + s.stiffness * s.h);
  // Where the spin lands with the drive on the fade's slope (the whole drive below the band,
  // none past the limit); the smaller of that and the unlimited step is the true one.
  float fade = s.limit;
  if (s.band > 0) {
    float slope = s.drive / s.band;
    fade = s.spin +
           (slope * (s.limit - s.spin) - s.load) * s.h / (s.inertia + (s.stiffness + slope) * s.h);
  }
  return std::max(coast, std::min(driven, fade));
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
    // With the default engine and a threshold of 0.5, up is 4200 and down 1890. Third gear at 1800
    // rpm would become about 2419 in second, under 3570, so it shifts down.
    float down = e.idleRpm + 0.3f * (up - e.idleRpm);
    if (rpm < down && lower < up * 0.85f) shiftTo(gear_ - 1);
  }
}

}  // namespace cs::vehicle
