#pragma once
// A track's centre line prepared for driving: distances along it, the curvature at every
// point, the speed each stretch allows (braking for the bends ahead included), and where a
// position is on it (how far along, how far to the side).

#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace cs::vehicle {

struct LinePosition {
  size_t segment = 0;  // from point `segment` to the next
  float along = 0;     // metres from the first point
  float lateral = 0;   // metres to the right of the line
  Vec3 point;          // the nearest point on the line
  Vec3 tangent;        // driving direction there (flat, unit)
};

class RacingLine {
 public:
  // `grip` the sideways m/s² the bends are taken at, `braking` the m/s² before them.
  void build(const std::vector<Vec3>& points, float topSpeed, float grip, float braking);
  bool matches(const std::vector<Vec3>& points) const { return points == points_; }
  bool empty() const { return points_.size() < 3; }
  float length() const { return length_; }

  // Nearest point, looking around `hint` (a previous segment) unless `global`.
  LinePosition locate(Vec3 p, size_t hint, bool global) const;
  Vec3 pointAt(float along) const;
  Vec3 tangentAt(float along) const;
  // Signed curvature (1/m, right positive) and allowed speed (m/s) at a distance along.
  float curvatureAt(float along) const;
  float speedAt(float along) const;
  // Signed degrees the line turns between two distances along it.
  float turnBetween(float from, float to) const;
  // Wraps a distance into 0..length.
  float wrap(float along) const;

 private:
  size_t segmentAt(float along, float* t) const;
  // Unwrapped heading (radians) of the segment at a distance along, and that segment's middle.
  float headingAt(float along, float* middle) const;

  std::vector<Vec3> points_;
  std::vector<float> along_;      // at each point
  std::vector<float> curvature_;  // at each point
  std::vector<float> heading_;    // of each segment, radians, unwrapped around the loop
  std::vector<float> speed_;      // at each point
  float length_ = 0;
};

}  // namespace cs::vehicle
