#pragma once
// The raycast suspension's maths: how far a wheel is compressed, how hard its spring pushes,
// and the spring rate a shortened (lowered) travel needs so the car still rides on it.

namespace cs::vehicle {

// Compression (m, 0..travel) of a wheel whose ray from the top of its travel met the ground
// at `rayDistance`, and how far past the end of travel the tyre is pressed (m, 0 or more).
struct Compression {
  float x = 0;
  float past = 0;
};
Compression compressionOf(float travel, float radius, float rayDistance);

// The spring rate that holds `staticLoad` newtons at no more than `restFraction` of the
// travel: a lowered car gets stiffer springs instead of sitting on its bump stops.
float springRateFor(float spring, float staticLoad, float travel, float restFraction = 0.35f);

// The rate a car's wheel runs: its spring, stiffened so that the wheel's share of the car's
// weight sits at no more than half the travel.
inline float restingRate(float spring, float staticLoad, float travel) {
  return springRateFor(spring, staticLoad, travel, 0.5f);
}

// How far (m) a wheel of this rate sinks into its travel under `staticLoad` at rest.
float settledCompression(float rate, float staticLoad, float travel);

// Load pushed into the ground (N, never pulling): spring and damper, the bump stop past the
// end of travel, and the anti-roll bar's share (positive pushes this wheel down harder).
float suspensionLoad(float rate, float damper, Compression c, float compressionSpeed,
                     float antiRoll);

// Anti-roll force across an axle from the two compressions (N, on the left wheel; the right
// one gets its negative).
inline float antiRollForce(float stiffness, float leftCompression, float rightCompression) {
  return stiffness * (leftCompression - rightCompression);
}

}  // namespace cs::vehicle
