#include "race/tandem_follow.h"

#include <algorithm>
#include <cmath>

namespace cs::race {
namespace {
constexpr float kGapGain = 0.7f;    // m/s of closing speed per metre of gap error
constexpr float kMaxClosing = 7;    // m/s faster than the leader, when far behind
constexpr float kMaxDropping = 10;  // m/s slower, when too close or ahead
}  // namespace

float gapAlongCourse(float leaderAlong, float chaserAlong, float length) {
  float gap = leaderAlong - chaserAlong;
  if (length <= 0) return gap;
  gap = std::fmod(gap, length);
  if (gap > length * 0.5f) gap -= length;
  if (gap <= -length * 0.5f) gap += length;
  return gap;
}

float followSpeedKmh(float leaderKmh, float gapMetres) {
  const float closing =
      std::clamp(kGapGain * (gapMetres - kFollowGapMetres), -kMaxDropping, kMaxClosing);
  return std::max(0.0f, leaderKmh + closing * 3.6f);
}

}  // namespace cs::race
