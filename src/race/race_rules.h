#pragma once
// The race's arithmetic, kept apart from the scene so every rounding can be checked alone.

#include <string>

#include "platform/core/math.h"

namespace cs::race {

// How hard the car drifts: angle x ((speed / 1.3) x angle), single precision in that order.
float driftIntensity(float driftAngle, float speedKmh);

// "m:ss.sss": whole minutes, then the seconds left over with two digits and three decimals.
std::string timerText(float seconds);

struct Reward {
  int coins = 0;
  int exp = 0;
};
// Time attack divides by the scene's reward scale; the knocker multiplies by it.
Reward timeAttackReward(float score, float coinsReward, int coinsMultiply);
Reward knockerReward(int knocked, float coinsReward, int coinsMultiply);

// The HUD's read-outs: whole km/h (cut, so a creeping car reads 0); the gear ("R" in reverse, "N"
// in neutral); a drift angle in whole degrees with the degree sign.
std::string speedText(float kmh);
// What the speedometer reads: the speed along the road under the car, m/s in, km/h out. A car
// dropping onto its springs at the start, or bouncing over a kerb, is not going anywhere.
float groundSpeedKmh(Vec3 velocity, Vec3 carUp);
std::string gearText(int gear);
std::string angleText(float degrees);
// The popup a drift angle earns ("" below the first grade), and the one a banked drift earns.
const char* anglePopup(float degrees);
const char* driftGrade(float points);

// Wall-kiss points of a distance in centimetres: 12 at the wall, one less per 20 cm, never
// below 0.
float kissPoints(float centimetres);

// Seconds a knocked point adds: the bonus less the difficulty with a drift, else 1.
float knockerBonus(float drAngle, int plusTime, int difficulty);

}  // namespace cs::race
