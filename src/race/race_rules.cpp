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
  std::string s = fmt::threeDecimals(rest);
  // Rounding can carry 59.9996 up to 60.000: that reads as the next minute.
  if (s == "60.000") {
    ++minutes;
    s = "0.000";
  }
  return std::to_string(minutes) + ":" + (s.size() < 6 ? "0" + s : s);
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

std::string speedText(float kmh) {
  return std::to_string(static_cast<int>(std::fabs(kmh)));
}

float groundSpeedKmh(Vec3 velocity, Vec3 carUp) {
  const Vec3 along = velocity - carUp * dot(velocity, carUp);
  return along.length() * 3.6f;
}

std::string gearText(int gear) {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

std::string angleText(float degrees) {
  return std::to_string(roundHalfEvenToInt(std::fabs(degrees))) + "\xC2\xB0";
}

const char* anglePopup(float degrees) {
  float a = std::fabs(degrees);
  // "GREAT ANGLE!" is the scorer's own badge; past it the HUD calls out the wildest angles.
  return a >= 55 ? "INSANE ANGLE!" : "";
}

const char* driftGrade(float points) {
  if (points >= 20000) return "MONSTER DRIFT!";
  if (points >= 8000) return "GREAT DRIFT!";
  if (points >= 2500) return "GOOD DRIFT!";
  return "";
}

float kissPoints(float centimetres) {
  float points = centimetres / -20.0f + 12.0f;
  return points < 0 ? 0 : points;
}

float knockerBonus(float drAngle, int plusTime, int difficulty) {
  return drAngle > 2 ? static_cast<float>(plusTime - difficulty) : 1.0f;
}

}  // namespace cs::race
