// Tandem scoring by a table: distance, angle difference and line against the bonus factor.

#include <gtest/gtest.h>

#include "race/tandem_score.h"

namespace cs::race {
namespace {

// Checks the tandem factor and the bonus made from it, using hand-written states and positions.
// The table feeds states straight to tandemFactors, so a wrong factor can be told apart from wrong
// geometry. The bonus test scales that factor by time, and the last test covers how positions turn
// into a gap and a sideways offset.
struct Case {
  const char* what;
  // In order: gap behind, offset from the line, own angle, the leader's angle, and whether the car
  // is drifting.
  TandemState state;
  float total;
};

TEST(TandemScore, CloseAtTheLeadersAngleOnItsLineScoresAndAnythingElseFades) {
  const Case cases[] = {
      {"a car length behind, same angle, on the line", {4.0f, 0.5f, 35, 35, true}, 1.0f},
      {"one and a half lengths behind", {6.75f, 0.5f, 35, 35, true}, 0.5f},
      {"two lengths behind", {9.0f, 0.5f, 35, 35, true}, 0.0f},
      {"far behind", {30.0f, 0.0f, 35, 35, true}, 0.0f},
      {"ahead of the leader", {-2.0f, 0.0f, 35, 35, true}, 0.0f},
      {"15 degrees off the leader's angle", {4.0f, 0.5f, 20, 35, true}, 0.5f},
      {"30 degrees off", {4.0f, 0.5f, 5, 35, true}, 0.0f},
      {"sliding the other way", {4.0f, 0.5f, -35, 35, true}, 0.0f},
      {"two and a half metres off the line", {4.0f, 2.5f, 35, 35, true}, 0.5f},
      {"four metres off the line", {4.0f, 4.0f, 35, 35, true}, 0.0f},
      {"close but not drifting", {4.0f, 0.5f, 35, 35, false}, 0.0f},
      {"all three halfway", {6.75f, 2.5f, 20, 35, true}, 0.125f},
  };
  // The three factors multiply, so one at zero wipes out the rest, and three halves give 0.5 * 0.5
  // * 0.5 = 0.125.
  for (const auto& c : cases) EXPECT_NEAR(tandemFactors(c.state).total, c.total, 1e-4f) << c.what;
}

TEST(TandemScore, TheBonusIsPointsPerSecondOfTheFactor) {
  const TandemState close{4.0f, 0.5f, 35, 35, true};
  EXPECT_NEAR(tandemBonus(close, 0.5f), kTandemPointsPerSecond * 0.5f, 1e-3f);
  // A negative time step earns nothing rather than taking points away.
  EXPECT_EQ(tandemBonus(close, -1), 0);
}

TEST(TandemScore, GeometryMeasuresTheGapAlongTheLeadersHeadingAndTheOffsetAcrossIt) {
  // Leader heading +z at the origin; the chaser 5 m behind and 2 m to the side.
  TandemState s = tandemGeometry({0, 0, 0}, {0, 0, 1}, {2, 0, -5});
  EXPECT_NEAR(s.gapMetres, 5, 1e-5f);
  EXPECT_NEAR(s.lateralMetres, 2, 1e-5f);
  // The heading has length 2 here, yet the gap is -3 and not -6: its length must not scale the
  // result.
  s = tandemGeometry({0, 0, 0}, {0, 0, 2}, {0, 1, 3});
  EXPECT_NEAR(s.gapMetres, -3, 1e-5f) << "a chaser in front has a negative gap";
}

}  // namespace
}  // namespace cs::race
