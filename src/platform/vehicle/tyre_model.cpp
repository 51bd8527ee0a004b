#include "platform/vehicle/tyre_model.h"

#include <cmath>

namespace cs::vehicle {

float gripCurve(float s, float shape) {
  float b = std::tan(kPi / (2.0f * shape));
  return std::sin(shape * std::atan(b * s));
}

TyreForce tyreForce(const TyreParams& p, float kappa, float alpha, float load) {
  if (load <= 0) return {};
  float sx = kappa / p.peakSlipRatio;
  float sy = std::tan(clamp(alpha, -1.5f, 1.5f)) / std::tan(p.peakSlipAngle * kDeg2Rad);
  float s = std::sqrt(sx * sx + sy * sy);
  if (s < 1e-6f) return {};
  float f = gripCurve(s, p.shape) * load;
  return {p.forwardGrip * f * sx / s, -p.sidewaysGrip * f * sy / s};
}

}  // namespace cs::vehicle
