// The race's arithmetic: drift intensity, the timer text, both reward formulas with their
// rounding, wall-kiss points and the knocker bonus.

#include <gtest/gtest.h>

#include <cmath>

#include "race/race_rules.h"

namespace cs::race {
namespace {

TEST(RaceRules, DriftIntensityIsAngleTimesSpeedOverOnePointThreeTimesAngle) {
  EXPECT_NEAR(driftIntensity(10, 50), 3846.15f, 0.01f);
  EXPECT_FLOAT_EQ(driftIntensity(-10, 50), driftIntensity(10, 50));
  EXPECT_FLOAT_EQ(driftIntensity(0, 120), 0);
}

TEST(RaceRules, TimerShowsMinutesAndUnpaddedSecondsWithThreeDecimals) {
  struct Case {
    float t;
    const char* shown;
  } cases[] = {{75.25f, "1:15.250"},      {5.5f, "0:5.500"},  {0, "0:0.000"},
               {60, "1:0.000"},           {62.5f, "1:2.500"}, {-0.02f, "0:0.000"},
               {1e30f, "1666666:40.000"},  // held to whole minutes an int can count
               {std::nanf(""), "0:0.000"}};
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

}  // namespace
}  // namespace cs::race
