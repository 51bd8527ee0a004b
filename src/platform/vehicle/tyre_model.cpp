/*
 * Computes tyre forces from slip. Forward and sideways slip are each scaled so that 1 is the peak,
 * joined into one length for the grip curve, and the resulting force is split back by each one's
 * share. Both axes thus draw on the same grip.
 */
#include "platform/vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace cs::vehicle {

float slideKeep(float falloff, float tanAlpha) {
  float t = falloff * tanAlpha;
  return 1.0f / std::sqrt(1.0f + t * t);
}

float gripCurve(float s, float shape) {
  // Puts the curve's peak of 1 at s = 1: for shape 1.5, b is tan 60°, so atan gives 60°, times 1.5
  // is 90°. Shape must be above 1.
  float b = std::tan(kPi / (2.0f * shape));
  return std::sin(shape * std::atan(b * s));
}

GripTable::GripTable(float shape) : shape_(shape), b_(std::tan(kPi / (2.0f * shape))) {}

float GripTable::operator()(float s) const {
  if (s <= 0) return 0;
  return std::sin(shape_ * std::atan(b_ * s));
}

float NormalisedSlip::combined() const {
  return std::sqrt(x * x + y * y);
}

NormalisedSlip normaliseSlip(const TyreParams& p, float kappa, float tanAlpha) {
  // Beyond about 85° the tangent runs away: hold it there.
  tanAlpha = clamp(tanAlpha, -14.1f, 14.1f);
  return {kappa / p.peakSlipRatio, tanAlpha / std::tan(p.peakSlipAngle * kDeg2Rad)};
}

TyreForce tyreForce(const TyreParams& p, float kappa, float alpha, float load) {
  if (load <= 0) return {};
  float sx = kappa / p.peakSlipRatio;
  float sy = std::tan(clamp(alpha, -1.5f, 1.5f)) / std::tan(p.peakSlipAngle * kDeg2Rad);
  float s = std::sqrt(sx * sx + sy * sy);
  // Avoids dividing by zero in the split below.
  if (s < 1e-6f) return {};
  float f = gripCurve(s, p.shape) * load;
  float keep = slideKeep(p.slideFalloff, std::tan(clamp(alpha, -1.5f, 1.5f)));
  return {p.forwardGrip * f * keep * sx / s, -p.sidewaysGrip * f * sy / s};
}

TyreForce tyreForce(const TyreParams& p, NormalisedSlip n, float load, const GripTable& curve,
                    float gripScale) {
  if (load <= 0) return {};
  float s = n.combined();
  if (s < 1e-6f) return {};
  float f = curve(s) * load;
  // Undoes the scaling of n.y to get the slip angle's tangent back.
  float keep = slideKeep(p.slideFalloff, n.y * std::tan(p.peakSlipAngle * kDeg2Rad));
  return {p.forwardGrip * f * keep * n.x / s, -p.sidewaysGrip * gripScale * f * n.y / s};
}

CamberGrip camberGrip(float camberDegrees) {
  float c = std::fabs(camberDegrees);
  // Both branches give 1.12 at 5 degrees, so grip does not jump there.
  float side = c <= 5 ? 1.0f + 0.024f * c : 1.12f - 0.03f * (c - 5);
  return {std::max(0.7f, side), std::max(0.8f, 1.0f - 0.012f * c)};
}

}  // namespace cs::vehicle
