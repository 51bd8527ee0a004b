#pragma once
// The tyre: a simplified magic formula on the combined slip, so that a wheel that spins or
// locks loses side grip (that is what lets the rear step out).

#include "platform/core/math.h"

namespace cs::vehicle {

struct TyreParams {
  float peakSlipRatio = 0.12f;  // longitudinal slip of the most grip
  float peakSlipAngle = 8.0f;   // degrees
  float shape = 1.25f;          // falloff past the peak: grip at full slide = sin(shape·π/2)
  float forwardGrip = 1.05f;    // friction coefficients
  float sidewaysGrip = 1.0f;
};

struct TyreForce {
  float longitudinal = 0;  // along the wheel's heading, N
  float lateral = 0;       // along the wheel's right, N
};

// Normalised grip curve: 0 at 0, 1 at slip 1, falling toward sin(shape·π/2) beyond.
float gripCurve(float normalisedSlip, float shape);

// Forces of a tyre under `load` newtons at slip ratio `kappa` and slip angle `alpha` (radians,
// positive when the contact patch slides to the wheel's right).
TyreForce tyreForce(const TyreParams& p, float kappa, float alpha, float load);

}  // namespace cs::vehicle
