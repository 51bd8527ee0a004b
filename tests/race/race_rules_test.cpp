// The race's arithmetic: drift intensity, the timer text, both reward formulas with their
// rounding, wall-kiss points and the knocker bonus.

#include <gtest/gtest.h>

#include <cmath>

#include "race/race_hud.h"
#include "race/race_rules.h"

namespace cs::race {
namespace {

TEST(RaceRules, DriftIntensityIsAngleTimesSpeedOverOnePointThreeTimesAngle) {
  EXPECT_NEAR(driftIntensity(10, 50), 3846.15f, 0.01f);
  EXPECT_FLOAT_EQ(driftIntensity(-10, 50), driftIntensity(10, 50));
  EXPECT_FLOAT_EQ(driftIntensity(0, 120), 0);
}

TEST(RaceRules, TimerShowsMinutesAndTwoDigitSecondsWithThreeDecimals) {
  struct Case {
    float t;
    const char* shown;
  } cases[] = {{75.25f, "1:15.250"},
               {5.5f, "0:05.500"},
               {7.317f, "0:07.317"},
               {0, "0:00.000"},
               {60, "1:00.000"},
               {62.5f, "1:02.500"},
               {-0.02f, "0:00.000"},
               {59.9996f, "1:00.000"},
               {1e30f, "1666666:40.000"},  // held to whole minutes an int can count
               {std::nanf(""), "0:00.000"}};
  for (const Case& c : cases) EXPECT_EQ(timerText(c.t), c.shown) << c.t;
}

TEST(RaceRules, TimeAttackRewardDividesByTheScale) {
  struct Case {
    float score, reward;
    int multiply, coins, exp;
  } cases[] = {
      {250, 10, 1, 25, 6},  // round(6.25) = 6
      {250, 10, 2, 50, 6},  // the advert doubles coins, not experience
      {50, 4, 1, 12, 3},    // 12.5 -> 12 and 3.125 -> 3: halves go to the even neighbour
      {60, 8, 1, 8, 2},     // 7.5 -> 8, 1.875 -> 2
      {0, 10, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Reward r = timeAttackReward(c.score, c.reward, c.multiply);
    EXPECT_EQ(r.coins, c.coins) << c.score << "/" << c.reward;
    EXPECT_EQ(r.exp, c.exp) << c.score << "/" << c.reward;
  }
}

TEST(RaceRules, KnockerRewardMultipliesByTheScale) {
  Reward r = knockerReward(10, 2, 1);
  EXPECT_EQ(r.coins, 260);
  EXPECT_EQ(r.exp, 43);  // round(2 / 6 * 130) = round(43.33)
  EXPECT_EQ(knockerReward(10, 2, 2).coins, 520);
  EXPECT_EQ(knockerReward(0, 10, 1).coins, 0);
  EXPECT_EQ(knockerReward(3, 1.5f, 1).exp, 10);  // 1.5 / 6 * 39 = 9.75
}

TEST(RaceRules, KissPointsFallOnePerTwentyCentimetresAndStopAtZero) {
  EXPECT_NEAR(kissPoints(1), 11.95f, 1e-4f);
  EXPECT_FLOAT_EQ(kissPoints(100), 7);
  EXPECT_FLOAT_EQ(kissPoints(240), 0);
  EXPECT_FLOAT_EQ(kissPoints(400), 0);
}

TEST(RaceRules, KnockerBonusNeedsADriftAndLosesTheDifficulty) {
  EXPECT_FLOAT_EQ(knockerBonus(5, 3, 1), 2);
  EXPECT_FLOAT_EQ(knockerBonus(2, 3, 1), 1);  // not above 2: no drift
  EXPECT_FLOAT_EQ(knockerBonus(0, 3, 0), 1);
  EXPECT_FLOAT_EQ(knockerBonus(9, 3, 5), -2);  // a hard difficulty takes time away
}

TEST(RaceRules, HudReadOuts) {
  EXPECT_EQ(speedText(0.7f), "0");
  EXPECT_EQ(speedText(128.9f), "128");
  EXPECT_EQ(speedText(-12.4f), "12");  // reversing reads as a speed too
  const Vec3 up{0, 1, 0}, tilted = Vec3{0, 1, -0.2f}.normalized();
  const struct {
    Vec3 velocity, up;
    float kmh;
  } ground[] = {
      {{0, -3, 0}, up, 0},                 // dropping onto its springs
      {{10, 0, 0}, up, 36},                // along the flat
      {{0, 1, 5}, tilted, 5.099f * 3.6f},  // up a slope, along it
      {{3, 2, 4}, up, 18},                 // a bounce over a kerb at speed
  };
  for (const auto& c : ground) EXPECT_NEAR(groundSpeedKmh(c.velocity, c.up), c.kmh, 0.05f);
  EXPECT_EQ(gearText(-1), "R");
  EXPECT_EQ(gearText(0), "N");
  EXPECT_EQ(gearText(4), "4");
  EXPECT_EQ(angleText(-47.4f), "47\xC2\xB0");
  EXPECT_STREQ(anglePopup(30), "");
  EXPECT_STREQ(anglePopup(-58), "INSANE ANGLE!");
  struct Grade {
    float points;
    const char* shown;
  } grades[] = {
      {2000, ""}, {2500, "GOOD DRIFT!"}, {9000, "GREAT DRIFT!"}, {25000, "MONSTER DRIFT!"}};
  for (const Grade& g : grades) EXPECT_STREQ(driftGrade(g.points), g.shown) << g.points;
}

TEST(RaceRules, StartLampsLightOneByOneThenAllGoGreen) {
  struct Case {
    float left;
    int lit;
  } cases[] = {{3, 1}, {2.01f, 1}, {2, 2}, {1.5f, 2}, {1, 3}, {0.01f, 3}, {0, 0}, {-0.5f, 0}};
  for (const Case& c : cases) EXPECT_EQ(startLampsLit(c.left), c.lit) << c.left;
}

}  // namespace
}  // namespace cs::race
