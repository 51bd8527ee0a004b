// The course layout's pure steps against values worked out by hand.

#include <gtest/gtest.h>

#include <vector>

#include "scenes/race/track_builder.h"

namespace cs::scenes::race {
namespace {

TEST(TrackSteps, CheckpointsAndKnockersSpreadFromTheSpawn) {
  struct Case {
    float spawnS, lap;
    int i;
    float checkpoint, knocker;
  };
  // Checkpoint: spawn + lap * (i + 0.6) / 11. Knocker: spawn + 60 + min(70, lap * 0.7 / 12) * i.
  const Case cases[] = {
      {0, 1100, 0, 60, 60},         // 1100 * 0.7 / 12 = 64.17 m apart
      {0, 1100, 3, 360, 252.5f},    //
      {50, 1100, 9, 1010, 687.5f},  // past the lap's end is fine: the line wraps
      {0, 2200, 2, 520, 200},       // a long lap: knockers 70 m apart at most
      {10, 120, 1, 27.4545f, 77},   // a short lap: 120 * 0.7 / 12 = 7 m apart
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(checkpointDistance(c.spawnS, c.lap, c.i), c.checkpoint, 1e-2f) << c.lap << c.i;
    EXPECT_NEAR(knockerDistance(c.spawnS, c.lap, c.i), c.knocker, 1e-2f) << c.lap << c.i;
  }
}

TEST(TrackSteps, ObstaclesStayOffTheKissStraightAndTheRunUpToIt) {
  struct Case {
    float s, kissS, straight, lap;
    bool may;
  };
  const Case cases[] = {
      {100, 100, 80, 1000, false},   // on the straight's start
      {219, 100, 80, 1000, false},   // 119 m on: within straight + 40
      {221, 100, 80, 1000, true},    // just beyond
      {75, 100, 80, 1000, false},    // 25 m before it
      {65, 100, 80, 1000, true},     // 35 m before it
      {1221, 100, 80, 1000, true},   // a lap later, the same place
      {-780, 100, 80, 1000, true},   // before the first sample: wraps the same way
      {1090, 100, 80, 1000, false},  // 10 m before it, one lap on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(obstacleMayStand(c.s, c.kissS, c.straight, c.lap), c.may) << c.s;
  }
}

TEST(TrackSteps, ObstaclesAreTheStraightestSpotsAnEighthOfALapApart) {
  struct Case {
    const char* name;
    std::vector<ObstacleCandidate> candidates;
    int count;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"straightest first", {{100, 5}, {300, 1}, {500, 3}, {700, 2}}, 2, {300, 700}},
      {"a near one gives way", {{100, 1}, {150, 2}, {400, 3}}, 4, {100, 400}},  // 800 / 8 = 100
      {"exactly an eighth is far enough", {{100, 1}, {200, 2}}, 4, {100, 200}},
      {"no candidates", {}, 4, {}},
      {"count 0", {{100, 1}}, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pickObstacleSpots(c.candidates, 800, c.count), c.want) << c.name;
  }
}

}  // namespace
}  // namespace cs::scenes::race
