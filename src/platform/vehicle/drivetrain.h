#pragma once
// Engine torque curve and gearbox: automatic (up-shift point set by the gear-shift threshold)
// or manual. Gears: -1 reverse, 0 neutral, 1..n forward.

#include <vector>

namespace cs::vehicle {

struct EngineSpec {
  float idleRpm = 900;
  float maxRpm = 7500;
  // Torque at rpm as a fraction of the peak: pairs of (rpm, fraction), rising rpm.
  std::vector<float> curveRpm{900, 2500, 4500, 6000, 7200, 7500};
  std::vector<float> curveTorque{0.55f, 0.85f, 1.0f, 0.95f, 0.8f, 0.7f};
  float engineBraking = 0.12f;  // of the peak torque, at max rpm, throttle off
  // The limiter is no cut once a sub-step (the drive of one sub-step alone takes a sliding
  // wheel a thousand rpm past it): the drive fades out over this many rpm below maxRpm as the
  // wheels spin up, so they rest just under the limit.
  float limiterBand = 310;
};

// Fraction of peak torque at `rpm` (0 past the limiter).
float torqueFraction(const EngineSpec& e, float rpm);

// Engine speed after one sub-step of `h` seconds. Clutch in (shifting, neutral, handbrake),
// it runs free toward the throttle's rpm; engaged it follows the driven wheels, held up by a
// slipping clutch when pulling away.
float engineRpmStep(const EngineSpec& e, float rpm, float wheelRpm, float throttle, bool clutchIn,
                    float h);

struct DriveRequest {
  float peakTorque = 0;  // crank N·m at the curve's peak
  float rpm = 0;
  float power = 0;  // throttle after the top-speed cut, 0..1
  float ratio = 0;  // engine to wheel, negative in reverse
  float efficiency = 0.85f;
  float drivenOmega = 0;  // rad/s of the driven wheels
  bool clutchIn = false;
};
// Torque at the driven axle (N·m, forward positive): the curve under throttle, engine braking
// off it, nothing past the limiter or with the clutch in.
float driveTorque(const EngineSpec& e, const DriveRequest& r);

// Pulling away: the share of drive kept while the driven wheels spin at slip ratio `spin`.
float launchTorqueFactor(float spin);

// In a slide the driven wheels turn against little grip: the engine passes many times what the
// rear tyres take, and at any throttle past a fifth they run up to the limiter, so the pedal
// stops steering the slide. As a driver's foot does, part throttle in a drift holds the wheels
// to a spin (slip ratio) that rises with it: the drive fades out over `band` below
// floor + throttle * (top - floor). Full throttle is left alone.
struct SlideThrottle {
  float floor = 0.1f;  // spin the lightest throttle holds
  float top = 0.7f;    // spin it would hold at full throttle (about what the limiter leaves)
  float band = 0.1f;   // of slip ratio over which the drive fades
};
struct SpinCap {
  float share = 1;  // of the drive kept, 0..1
  float slope = 0;  // its fall per unit of slip ratio (for stepping the spin stably)
};
SpinCap slideSpinCap(const SlideThrottle& s, float throttle, float spin);

// One step of a driven wheel's spin against the rev limiter, all in the drive's direction:
// `spin` before the step (rad/s), the `drive` (N·m, >= 0) and the `load` the tyre takes back
// against it, with its `stiffness` (N·m per rad/s: the step is backward Euler, like the
// tyre's). The drive fades out over `band` rad/s below `limit`, the wheel speed at the limiter.
struct LimiterStep {
  float spin = 0;
  float drive = 0;
  float load = 0;
  float stiffness = 0;
  float inertia = 1;
  float h = 0;
  float limit = 0;
  float band = 0;
};
// The spin after the step, given `driven`, where the drive alone (unlimited) would take it:
// never past the limit by the drive, and never below where the wheel would coast.
float limitedSpin(const LimiterStep& s, float driven);

struct GearboxSpec {
  std::vector<float> ratios{3.3f, 2.15f, 1.6f, 1.25f, 1.0f, 0.84f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float shiftTime = 0.2f;  // drive is cut while shifting
};

class Gearbox {
 public:
  int gear() const { return gear_; }
  int topGear() const { return static_cast<int>(spec.ratios.size()); }
  bool shifting() const { return shiftTimer_ > 0; }
  // Overall ratio from engine to wheel for the current gear (negative in reverse, 0 in neutral).
  float ratio() const;
  float ratioOf(int gear) const;
  void shiftTo(int gear);
  void update(float dt) { shiftTimer_ = shiftTimer_ > dt ? shiftTimer_ - dt : 0; }

  // Automatic choice of the forward gear from the engine speed.
  // `threshold` in 0..1 puts the up-shift between idle and max rpm.
  void automatic(const EngineSpec& e, float rpm, float threshold);

  GearboxSpec spec;

 private:
  int gear_ = 1;
  float shiftTimer_ = 0;
};

}  // namespace cs::vehicle
