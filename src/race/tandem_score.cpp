/*
 * Turns two car positions and a heading into a gap and an offset, then into three 0..1 factors
 * whose product scales the points per second.
 */
#include "race/tandem_score.h"

#include <algorithm>
#include <cmath>

namespace cs::race {
namespace {
float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

TandemState tandemGeometry(Vec3 leaderPosition, Vec3 leaderForward, Vec3 chaserPosition) {
  // Flat ground: heading and offsets in the horizontal plane.
  Vec3 f{leaderForward.x, 0, leaderForward.z};
  float len = std::sqrt(f.x * f.x + f.z * f.z);
  // A heading with almost no horizontal part has no direction to normalise, so +z stands in.
  if (len < 1e-6f)
    f = {0, 0, 1};
  else
    f = {f.x / len, 0, f.z / len};
  const Vec3 d{leaderPosition.x - chaserPosition.x, 0, leaderPosition.z - chaserPosition.z};
  TandemState s;
  s.gapMetres = d.x * f.x + d.z * f.z;
  s.lateralMetres = std::fabs(d.x * f.z - d.z * f.x);
  return s;
}

TandemFactors tandemFactors(const TandemState& s) {
  TandemFactors t;
  if (s.gapMetres <= 0) return t;
  // A gap of 4.5 m or less gives 1, 6.75 m gives 0.5, 9 m gives 0.
  t.proximity = clamp01((2 * kCarLengthMetres - s.gapMetres) / kCarLengthMetres);
  const bool sameSide = s.chaserAngleDegrees * s.leaderAngleDegrees > 0;
  t.angleMatch =
      sameSide ? clamp01(1 - std::fabs(s.chaserAngleDegrees - s.leaderAngleDegrees) / 30) : 0;
  t.line = clamp01(1 - (s.lateralMetres - 1) / 3);
  t.total = s.chaserDrifting ? t.proximity * t.angleMatch * t.line : 0;
  return t;
}

// With a total of 0.5 and dt of 0.02 s this is 120 * 0.5 * 0.02 = 1.2 points.
float tandemBonus(const TandemState& s, float dt) {
  return kTandemPointsPerSecond * tandemFactors(s).total * std::max(dt, 0.0f);
}

}  // namespace cs::race
