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
  // Sliding sideways, the force along the heading falls (the contact patch is busy with the
  // slide): it keeps 1/sqrt(1 + (slideFalloff·tan α)²) of what the friction circle gives, so a
  // spinning rear in a wide drift pushes less along the car than the slide scrubs off. (A rear
  // held at the limiter, not bouncing past it, pushes harder: hence more than the first 1.5.)
  float slideFalloff = 2.27f;
};

struct TyreForce {
  float longitudinal = 0;  // along the wheel's heading, N
  float lateral = 0;       // along the wheel's right, N
};

// How much of the longitudinal force a tyre keeps at a slip angle whose tangent is `tanAlpha`.
float slideKeep(float falloff, float tanAlpha);

// Normalised grip curve: 0 at 0, 1 at slip 1, falling toward sin(shape·π/2) beyond.
float gripCurve(float normalisedSlip, float shape);

// The same curve with its constant worked out once (the sub-step runs it many times a step).
// A table of it was tried: close, but the small differences change a drift's course.
class GripTable {
 public:
  explicit GripTable(float shape = 1.25f);
  float shape() const { return shape_; }
  float operator()(float normalisedSlip) const;

 private:
  float shape_;
  float b_;
};

// Slip normalised by the tyre's peaks: x from the slip ratio, y from the tangent of the slip
// angle (the lateral over the longitudinal contact speed, no angle needed).
struct NormalisedSlip {
  float x = 0, y = 0;
  float combined() const;
};
NormalisedSlip normaliseSlip(const TyreParams& p, float kappa, float tanAlpha);

// Forces of a tyre under `load` newtons at slip ratio `kappa` and slip angle `alpha` (radians,
// positive when the contact patch slides to the wheel's right).
TyreForce tyreForce(const TyreParams& p, float kappa, float alpha, float load);
// The same from normalised slip, through a table of the tyre's curve; `gripScale` (camber)
// scales the sideways grip.
TyreForce tyreForce(const TyreParams& p, NormalisedSlip s, float load, const GripTable& curve,
                    float gripScale = 1);

// Sideways and forward grip factors for a wheel's camber (degrees, either sign): a few degrees
// bite harder in a slide, past that the tyre stands on its edge.
struct CamberGrip {
  float sideways = 1, forward = 1;
};
CamberGrip camberGrip(float camberDegrees);

}  // namespace cs::vehicle
