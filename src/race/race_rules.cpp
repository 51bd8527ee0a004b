#include "race/race_rules.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/math.h"

namespace cs::race {

float driftIntensity(float driftAngle, float speedKmh) {
  float perAngle = (speedKmh / 1.3f) * driftAngle;
  return driftAngle * perAngle;
}

std::string timerText(float seconds) {
  // The frame that crosses zero would show a negative remainder; the timer never reads below 0.
  if (!(seconds >= 0)) seconds = 0;
  // Whole minutes must fit an int; no round runs anywhere near this long.
  constexpr float kLongest = 1e8f;
  if (seconds > kLongest) seconds = kLongest;
  int minutes = static_cast<int>(seconds) / 60;
  float rest = std::fmod(seconds, 60.0f);
  return std::to_string(minutes) + ":" + fmt::threeDecimals(rest);
}

Reward timeAttackReward(float score, float coinsReward, int coinsMultiply) {
  float coins = score / coinsReward;
  coins = coins * static_cast<float>(coinsMultiply);
  float exp = score / (coinsReward * 4.0f);
  return {roundHalfEvenToInt(coins), roundHalfEvenToInt(exp)};
}

Reward knockerReward(int knocked, float coinsReward, int coinsMultiply) {
  int n = 13 * knocked;
  float coins = coinsReward * static_cast<float>(n);
  coins = coins * static_cast<float>(coinsMultiply);
  float exp = coinsReward / 6.0f;
  exp = exp * static_cast<float>(n);
  return {roundHalfEvenToInt(coins), roundHalfEvenToInt(exp)};
}

float kissPoints(float centimetres) {
  float points = centimetres / -20.0f + 12.0f;
  return points < 0 ? 0 : points;
}

float knockerBonus(float drAngle, int plusTime, int difficulty) {
  return drAngle > 2 ? static_cast<float>(plusTime - difficulty) : 1.0f;
}

}  // namespace cs::race
