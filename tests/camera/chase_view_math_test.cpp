// The chase views' numbers against values worked out by hand.

#include <gtest/gtest.h>

#include "camera/chase_view_math.h"

namespace cs {
namespace {

constexpr float kEps = 1e-3f;
// A car doing 100 km/h: s = 27.78 m/s, so s * 2.6 / 100 = 0.7222 and s * 3.6 / 100 = 1.
constexpr float kS100 = 100.0f / 3.6f;
// Share of the 6-unit follow distance that the shrinking views keep at this speed; 6 x 0.81944 =
// 4.917.
constexpr float kShrink100 = 1.0f - 0.25f * (kS100 * 2.6f / 100.0f);  // 0.81944

// One table row: inputs first, then expected results. Rows are filled by position, so reordering
// the fields silently changes what the numbers mean.
struct ViewCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  ChaseView view;
  // The two speeds are in km/h while s is the velocity in m/s; drift and tilt are in degrees.
  float carSpeed, playerSpeed, s, drift, tilt;
  float distance, height, pitchLift, roll, fov;
  Vec3 sway;
};

class ChaseViewTable : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ChaseViewTable, PlacesAndFramesAsWorkedOut) {
  const ViewCase& c = GetParam();
  ChaseTuning t;  // the camera's initial values: 5, 15, 2, 0, 50, 70
  EXPECT_NEAR(chaseDistance(c.view, c.carSpeed, c.playerSpeed, c.s), c.distance, kEps);
  // Height and pitch lift take no view, so the views share them. At 100 km/h both have dropped by
  // a quarter: 2.3 to 1.725 and 16 to 12.
  EXPECT_NEAR(chaseHeight(c.s), c.height, kEps);
  EXPECT_NEAR(chasePitchLift(c.s), c.pitchLift, kEps);
  // The lean is negated and limited to 15 either way: 4 gives -4, and -40 gives 15. Stat uses the
  // drift instead.
  EXPECT_NEAR(chaseRoll(c.view, t, c.tilt, c.drift), c.roll, kEps);
  // A wobble phase of 0 adds the full 5 degrees: 50 + 5 at rest, 60 + 5 at half of 70 km/h, 70 + 5
  // at 70.
  EXPECT_NEAR(chaseFieldOfView(c.view, t, c.playerSpeed, 0), c.fov, kEps);
  Vec3 sway = chaseSwayTarget(c.view, c.drift);
  EXPECT_NEAR(sway.x, c.sway.x, kEps);
  EXPECT_NEAR(sway.y, c.sway.y, kEps);
  EXPECT_NEAR(sway.z, c.sway.z, kEps);
}

// The final argument names each instance after its row instead of its index. Among the fast rows,
// the Stat views add 70 / 85 = 0.824 to the follow distance: StatFast gives 0.824 + 4.917 = 5.740,
// while the unshrunk StattwoFast gives 6.824.
INSTANTIATE_TEST_SUITE_P(
    Views, ChaseViewTable,
    ::testing::Values(
        // At rest: 6 behind, 2.3 up, pitched 16, field of view min + 5.
        ViewCase{"TPSRest", ChaseView::TPS, 0, 0, 0, 0, 0, 6, 2.3f, 16, 0, 55, {0, 0, 0}},
        ViewCase{"TPStwoRest", ChaseView::TPStwo, 0, 0, 0, 0, 0, 6, 2.3f, 16, 0, 55, {0, 0, 0}},
        ViewCase{
            "TPSThreeRest", ChaseView::TPSThree, 0, 0, 0, 0, 0, 15, 2.3f, 16, 0, 55, {0, 3, 0}},
        ViewCase{"StatRest", ChaseView::Stat, 0, 0, 0, 0, 0, 6, 2.3f, 16, 0, 46, {0, 0, 0}},
        ViewCase{"StattwoRest", ChaseView::Stattwo, 0, 0, 0, 0, 0, 6, 2.3f, 16, 0, 55, {0, 0, 0}},
        ViewCase{
            "StatthreeRest", ChaseView::Statthree, 0, 0, 0, 0, 0, 6, 2.3f, 16, 0, 55, {1, 0, 5.1f}},
        // At 100 km/h with the smoothed speed at 70, drifting 10 degrees, leaning 4.
        ViewCase{"TPSFast",
                 ChaseView::TPS,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 2.5f + 6 * kShrink100,
                 1.725f,
                 12,
                 -4,
                 75,
                 {-31, 0, 0}},
        ViewCase{"TPStwoFast",
                 ChaseView::TPStwo,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 2.5f + 6 * kShrink100,
                 1.725f,
                 12,
                 -4,
                 75,
                 {0, 0, 0}},
        ViewCase{"TPSThreeFast",
                 ChaseView::TPSThree,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 9 + 6 * kShrink100,
                 1.725f,
                 12,
                 -4,
                 75,
                 {-10, 3, 0}},
        // Stat rolls with the drift (10 x -20 clamped to -15) and keeps 46.
        ViewCase{"StatFast",
                 ChaseView::Stat,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 70.0f / 85 + 6 * kShrink100,
                 1.725f,
                 12,
                 15,
                 46,
                 {-31, 0, 0}},
        // Stattwo and Statthree do not shrink with velocity.
        ViewCase{"StattwoFast",
                 ChaseView::Stattwo,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 70.0f / 85 + 6,
                 1.725f,
                 12,
                 -4,
                 75,
                 {0, 0, 0}},
        ViewCase{"StatthreeFast",
                 ChaseView::Statthree,
                 100,
                 70,
                 kS100,
                 10,
                 4,
                 70.0f / 85 + 6,
                 1.725f,
                 12,
                 -4,
                 75,
                 {1, 0, 5.1f}},
        // A lean past the maximum is clamped; half speed gives the middle field of view.
        ViewCase{
            "TPSLeanClamped", ChaseView::TPS, 0, 35, 0, 0, -40, 6, 2.3f, 16, 15, 65, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<ViewCase>& p) { return std::string(p.param.name); });

TEST(ChaseViewMath, TPSThreeDistanceFallsFromFifteenToThirteenAndAHalf) {
  EXPECT_NEAR(chaseDistance(ChaseView::TPSThree, 0, 0, 0), 15, kEps);
  // With s = 100 / 2.6 the shrink term s x 2.6 / 100 is exactly 1, so the distance is 9 + 6 x 0.75
  // = 13.5.
  EXPECT_NEAR(chaseDistance(ChaseView::TPSThree, 200, 200, 100 / 2.6f), 13.5f, kEps);
  // Here the term would be 2.08, but it is capped at 1 and the camera comes no closer.
  EXPECT_NEAR(chaseDistance(ChaseView::TPSThree, 300, 300, 80), 13.5f, kEps);
}

TEST(ChaseViewMath, TiltFollowsSidewaysMotionAgainstItsSign) {
  // lerp(0, 15 * clamp(-vx), |vx| / 50) * 2
  EXPECT_NEAR(chaseTiltFromSideways(0, 15, 2), 0, kEps);
  // Small motion is damped twice, by the clamp and by the blend: -7.5 x 0.01 x 2 = -0.15.
  EXPECT_NEAR(chaseTiltFromSideways(0.5f, 15, 2), -15 * 0.5f * (0.5f / 50) * 2, kEps);
  // The clamp is already at -1 and the blend is halfway: -15 x 0.5 x 2 = -15.
  EXPECT_NEAR(chaseTiltFromSideways(25, 15, 2), -15, kEps);
  // Both factors are at their limit, so 15 x 2 = 30 is the largest tilt.
  EXPECT_NEAR(chaseTiltFromSideways(-80, 15, 2), 30, kEps);
}

TEST(ChaseViewMath, WobbleSwingsTheFieldOfViewFiveEitherWay) {
  ChaseTuning t;
  // Half a turn of phase takes the 5 degrees off instead of adding them: 50 - 5.
  EXPECT_NEAR(chaseFieldOfView(ChaseView::TPS, t, 0, kPi), 45, kEps);
  // The speed counts by size and stops at 70, so -140 gives 70 + 5.
  EXPECT_NEAR(chaseFieldOfView(ChaseView::TPS, t, -140, 0), 75, kEps);  // reversing counts too
  // Stat holds 46 whatever the phase.
  EXPECT_NEAR(chaseFieldOfView(ChaseView::Stat, t, 0, kPi), 46, kEps);
}

TEST(ChaseViewMath, SmoothingOfTheStatViewsIgnoresTheDamping) {
  EXPECT_NEAR(chaseSmoothingFactor(ChaseView::TPS, 2, 0.1f), 0.2f, kEps);
  // Stat still follows the damping, 2 x 0.1 = 0.2 like TPS; it is Stattwo and Statthree that give
  // 0.5 here.
  EXPECT_NEAR(chaseSmoothingFactor(ChaseView::Stat, 2, 0.1f), 0.2f, kEps);
  EXPECT_NEAR(chaseSmoothingFactor(ChaseView::Stattwo, 2, 0.1f), 0.5f, kEps);
  EXPECT_NEAR(chaseSmoothingFactor(ChaseView::Statthree, 2, 0.1f), 0.5f, kEps);
}

void expectVec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(ChaseViewMath, RigStandsBehindAndAboveAndLooksDownAtTheCar) {
  ChaseTuning t;
  Vec3 car{10, 0, 20};
  // Car heading east (yaw 90): behind it is west.
  Quat east = Quat::euler(0, 90, 0);
  ChasePlacement p = placeChaseRig(ChaseView::TPS, t, car, east, 0, 0, 0, 0, 0);
  // At rest the rig is 6 behind: 10 - 6 = 4 along x, raised by 2.3, with z unchanged.
  expectVec(p.position, {4, 2.3f, 20});
  Vec3 e = p.rotation.eulerAngles();
  // A positive pitch looks down.
  EXPECT_NEAR(e.x, 16, kEps);
  EXPECT_NEAR(e.y, 90, kEps);
  EXPECT_NEAR(e.z, 0, kEps);

  // Rolled by the lean: Euler z = yaw offset - tilt.
  t.yawAngle = 3;
  p = placeChaseRig(ChaseView::TPS, t, car, Quat::identity(), 0, 0, 0, 5, 0);
  // 3 - 5 = -2, which eulerAngles reports as 358.
  EXPECT_NEAR(p.rotation.eulerAngles().z, 358, kEps);
}

TEST(ChaseViewMath, WantedRotationTurnsForReverseOrbitAndLookBack) {
  Quat car = Quat::euler(0, 30, 0);
  auto yawOf = [](Quat q) { return q.eulerAngles().y; };
  EXPECT_NEAR(yawOf(chaseWantedRotation(car, 1, 0, 0, false)), 30, kEps);
  EXPECT_NEAR(yawOf(chaseWantedRotation(car, -1, 0, 0, false)), 210, kEps);
  EXPECT_NEAR(yawOf(chaseWantedRotation(car, 1, 20, 0, false)), 50, kEps);
  EXPECT_NEAR(yawOf(chaseWantedRotation(car, 1, 0, 0, true)), 210, kEps);
  // Reversing and looking back each add half a turn, so together they cancel: 30 + 360 reads as
  // 30.
  EXPECT_NEAR(yawOf(chaseWantedRotation(car, -1, 0, 0, true)), 30, kEps);
  // Orbit pitch must tilt the view without disturbing the car's yaw.
  Vec3 pitched = chaseWantedRotation(car, 1, 0, 25, false).eulerAngles();
  EXPECT_NEAR(pitched.x, 25, kEps);
  EXPECT_NEAR(pitched.y, 30, kEps);
}

TEST(OrbitStep, ReturnsToCentreAfterTwoSecondsOffCentreAtSpeed) {
  OrbitState o;
  o.x = 30;
  o.y = 10;
  // Pitch limits -20 and 80, speed 20, steps of 0.1 s. Nineteen steps stay just short of two
  // seconds; the twentieth below triggers the reset.
  for (int i = 0; i < 19; ++i) orbitStep(o, -20, 80, 20, 0.1f);
  EXPECT_FLOAT_EQ(o.x, 30);
  EXPECT_NEAR(o.resetTimer, 1.9f, kEps);
  orbitStep(o, -20, 80, 20, 0.1f);
  // The orbit snaps to the centre in a single step, so exact equality holds, and the timer starts
  // over.
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.y, 0);
  EXPECT_EQ(o.resetTimer, 0);
}

TEST(OrbitStep, StaysOffCentreWhenSlowOrNearlyCentred) {
  OrbitState slow;
  slow.x = 30;
  // Ten seconds at speed 10 never start the timer, so the speed threshold lies between 10 and 20.
  for (int i = 0; i < 100; ++i) orbitStep(slow, -20, 80, 10, 0.1f);
  EXPECT_EQ(slow.x, 30);
  EXPECT_EQ(slow.resetTimer, 0);

  OrbitState centred;
  // One degree off counts as centred, even at speed 50.
  centred.x = 1;
  for (int i = 0; i < 100; ++i) orbitStep(centred, -20, 80, 50, 0.1f);
  EXPECT_EQ(centred.x, 1);
}

TEST(OrbitStep, ClampsPitchAndBuildsTheRotation) {
  OrbitState o;
  o.x = 40;
  o.y = 95;
  // Speed 0 keeps the recentring out of this test.
  orbitStep(o, -20, 80, 0, 0.1f);
  // The clamped pitch is written back to the state, so a drag past the limit does not build up and
  // have to be undone.
  EXPECT_EQ(o.y, 80);
  Vec3 e = o.rotation.eulerAngles();
  // The rotation uses the clamped 80, not the 95 that was set, with the yaw taken from x.
  EXPECT_NEAR(e.x, 80, 1e-2f);
  EXPECT_NEAR(e.y, 40, 1e-2f);
  o.y = -45;
  orbitStep(o, -20, 80, 0, 0.1f);
  EXPECT_EQ(o.y, -20);
}

}  // namespace
}  // namespace cs
