#include <gtest/gtest.h>

#include <string>

#include "drift_course.h"

namespace cs::testing {
namespace {

struct HoldCase {
  int course;
  float kmh;
  InputKind kind;
  bool assist;
  DriftStart start;
  float holdSeconds;  // at least this long at 20-50 degrees
  // Through the longest bend and the next one the other way: the one drift the HUD counts,
  // at least `holdSeconds` long and at 20-50 degrees most of it.
  bool link = false;
  float maxOffLine = 0;  // metres off the line through the bends; 0: not asserted
};

std::string describe(const HoldCase& h) {
  return std::string("course ") + std::to_string(h.course) + " " + std::to_string(int(h.kmh)) +
         " km/h " + inputKindName(h.kind) + (h.assist ? " assist" : " no assist") + " " +
         driftStartName(h.start) + (h.link ? " linked" : "");
}

// A player with a 150 ms reaction holds a drift through a course's longest bend without
// spinning, on whole keys or on a pad, with the assist and (on the pad) without it; on the pad
// the drift runs on through a transition into the next bend as one drift.
TEST(DriftHandling, PlayersHoldTheLongestBends) {
  // Courses with long bends of every scene's kind: the harbour's container maze and dockside
  // sweepers, the pass's canyon esses and quarry hairpins.
  const HoldCase cases[] = {
      {4, 80, InputKind::Keyboard, true, DriftStart::PowerOver, 6},
      {7, 50, InputKind::Keyboard, true, DriftStart::Feint, 6},
      {4, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 8},
      {7, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 10},
      // Without the assist the pad player holds the slide by counter-steer and keeps the
      // speed the bend's arc is drifted at with the trigger: no spin on any of the long
      // bends, and within the walls (10 m off the line) on all of them.
      {0, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 5, false, 10},
      {2, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 4, false, 10},
      {4, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 5, false, 10},
      {7, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 6, false, 10},
      {0, 80, InputKind::Gamepad, false, DriftStart::Handbrake, 5, false, 10},
      {4, 80, InputKind::Gamepad, false, DriftStart::Handbrake, 5, false, 10},
      {7, 80, InputKind::Gamepad, false, DriftStart::Handbrake, 4, false, 10},
      // The longest bends last 8-9 s at drift speed on some courses: the pad's 10 s is the
      // bend and the one it links into, on the road with the assist (its trailed brake) and
      // without it (the trigger), the swing into the next hairpin included.
      {0, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 10, true, 8},
      {2, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 10, true, 8},
      {4, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 10, true, 8},
      {7, 60, InputKind::Gamepad, true, DriftStart::Handbrake, 10, true, 8},
      {0, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 10, true, 10},
      {2, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 10, true, 10},
      {4, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 10, true, 10},
      {7, 60, InputKind::Gamepad, false, DriftStart::Handbrake, 10, true, 10},
  };
  for (const HoldCase& h : cases) {
    DriftCase c;
    c.course = h.course;
    c.entryKmh = h.kmh;
    c.kind = h.kind;
    c.assist = h.assist;
    c.start = h.start;
    c.link = h.link;
    DriftRun r = runDrift(c);
    ASSERT_EQ(r.bends.size(), h.link ? 2u : 1u) << describe(h);
    EXPECT_FALSE(r.stats.spun) << describe(h);
    if (h.link) {
      EXPECT_GE(r.stats.linkedSeconds, h.holdSeconds) << describe(h);
      EXPECT_GE(r.stats.linkedBandShare, 0.75f) << describe(h);
      EXPECT_GE(r.stats.transitions, 1) << describe(h);
    } else {
      EXPECT_GE(r.stats.heldSeconds, h.holdSeconds) << describe(h);
    }
    if (h.maxOffLine > 0) {
      EXPECT_LE(r.stats.farthest, h.maxOffLine) << describe(h);
    }
    EXPECT_GE(r.stats.maxAngle, 25.0f) << describe(h);
    EXPECT_LE(r.stats.maxAngle, 55.0f) << describe(h);
  }
}

// Every car in the catalog, on the keys from 60 km/h, holds each of the long bends.
TEST(DriftHandling, EveryCarHoldsTheLongestBendsOnTheKeys) {
  const int cars = static_cast<int>(scenes::content::gameCatalog().cars.size());
  ASSERT_GT(cars, 0);
  for (int car = 0; car < cars; ++car) {
    for (int course : {0, 2, 4, 7}) {
      DriftCase c;
      c.course = course;
      c.car = car;
      DriftRun r = runDrift(c);
      std::string what = "car " + std::to_string(car) + " course " + std::to_string(course);
      ASSERT_FALSE(r.bends.empty()) << what;
      EXPECT_FALSE(r.stats.spun) << what;
      EXPECT_GE(r.stats.heldSeconds, 6.0f) << what;
      EXPECT_GE(r.stats.maxAngle, 25.0f) << what;
      EXPECT_LE(r.stats.maxAngle, 55.0f) << what;
    }
  }
}

// Two bends the other way in a row: the slide swings through to the other side.
TEST(DriftHandling, KeyboardPlayerLinksOppositeBends) {
  for (int course : {0, 4, 7}) {
    DriftCase c;
    c.course = course;
    c.link = true;
    DriftRun r = runDrift(c);
    ASSERT_EQ(r.bends.size(), 2u) << course;
    EXPECT_FALSE(r.stats.spun) << course;
    EXPECT_GE(r.stats.transitions, 1) << course;
  }
}

// The AI driver drifts the long bends through (the slide hold steadies it as it does a
// player's) and swings from one bend into the next, lap after lap, without a spin.
TEST(DriftHandling, TheAIDriverHoldsLongDriftsAndLinksThem) {
  for (int course : {0, 2, 4, 7}) {
    AIDriftRun r = runAIDrifts(course, 0, 2);
    EXPECT_GE(r.laps, 2.0f) << course;
    EXPECT_FALSE(r.spun) << course;
    EXPECT_GE(r.median(), 3.0f) << course;
    EXPECT_GE(static_cast<float>(r.transitions), r.laps) << course;
  }
}

}  // namespace
}  // namespace cs::testing
