#pragma once
// Tandem scoring: a chaser drifting close behind the lead car, at the leader's angle and on its
// line, earns a bonus on top of its drift score. Pure maths, so the table of cases in the tests
// is the rule.

#include "platform/core/math.h"

namespace cs::race {

struct TandemState {
  float gapMetres = 0;  // how far the chaser is behind the leader along its heading (< 0: ahead)
  float lateralMetres = 0;       // how far the chaser is off the leader's line, sideways
  float chaserAngleDegrees = 0;  // signed drift angles
  float leaderAngleDegrees = 0;
  bool chaserDrifting = false;
};

struct TandemFactors {
  float proximity = 0;   // 1 within a car length, 0 past two
  float angleMatch = 0;  // 1 at the leader's angle, 0 at 30° off or sliding the other way
  float line = 0;        // 1 within a metre of the leader's line, 0 four metres off
  float total = 0;       // their product; 0 when not drifting or ahead of the leader
};

inline constexpr float kCarLengthMetres = 4.5f;
inline constexpr float kTandemPointsPerSecond = 120.0f;

// Where the chaser is seen from the leader: gap along the leader's heading, offset sideways.
TandemState tandemGeometry(Vec3 leaderPosition, Vec3 leaderForward, Vec3 chaserPosition);
TandemFactors tandemFactors(const TandemState& s);
// Bonus points earned over `dt` seconds in state `s`.
float tandemBonus(const TandemState& s, float dt);

}  // namespace cs::race
