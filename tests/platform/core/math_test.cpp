/*
 * Checks the vector, quaternion and rounding helpers against results known by hand. Rotations are
 * compared by what they do to a vector or by the angle between them, and by their Euler angles
 * where those are well defined. The later tests cover wrapping and the rounding of ties, with the
 * limits of int and NaN among the inputs.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace cs {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Angles equal modulo 360.
void expectSameAngle(float a, float b, float tol) {
  EXPECT_NEAR(std::fabs(deltaAngle(a, b)), 0.0f, tol) << a << " vs " << b;
}

TEST(Euler, TurnsTheWorldAxesAsALeftHandedYUpWorld) {
  // A positive y turns forward to the right, a positive x tips it down, and a positive z tips up
  // to the left; a flipped sign on one axis would show here.
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), -Vec3::up());
  expectNear(Quat::euler(0, 0, 90) * Vec3::up(), -Vec3::right());
}

TEST(Euler, AppliesZThenXThenY) {
  Quat combined = Quat::euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts first, so this is z, then x, then y.
  Quat stepwise = Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) *
                  Quat::angleAxis(50, Vec3::forward());
  EXPECT_LT(angleBetween(combined, stepwise), 1e-3f);
  // Not the other orders.
  Quat xyz = Quat::angleAxis(50, Vec3::forward()) * Quat::angleAxis(40, Vec3::up()) *
             Quat::angleAxis(30, Vec3::right());
  EXPECT_GT(angleBetween(combined, xyz), 1.0f);
  Vec3 v{0.3f, -0.2f, 0.9f};
  Vec3 byHand = Quat::angleAxis(40, Vec3::up()) *
                (Quat::angleAxis(30, Vec3::right()) * (Quat::angleAxis(50, Vec3::forward()) * v));
  expectNear(combined * v, byHand);
}

TEST(Euler, ReadsBackTheSameAnglesInZeroTo360) {
  // x stays out of 90 to 270, because there the same rotation also has a triple with x nearer
  // level: (120, 0, 0) equals (60, 180, 180), and comparing angle by angle could fail.
  const float xs[] = {0, 10, 45, 89, 271, 300, 359.5f};
  const float ys[] = {0, 1, 90, 179, 180, 270, 359};
  const float zs[] = {0, 5, 90, 180, 200, 359};
  for (float x : xs) {
    for (float y : ys) {
      for (float z : zs) {
        Vec3 e = Quat::euler(x, y, z).eulerAngles();
        SCOPED_TRACE(::testing::Message() << x << " " << y << " " << z);
        for (float v : {e.x, e.y, e.z}) {
          EXPECT_GE(v, 0.0f);
          EXPECT_LT(v, 360.0f);
        }
        expectSameAngle(e.x, x, 2e-3f);
        expectSameAngle(e.y, y, 2e-3f);
        expectSameAngle(e.z, z, 2e-3f);
      }
    }
  }
  // Negative and large inputs come back wrapped.
  expectNear(Quat::euler(-30, -90, 0).eulerAngles(), {330, 270, 0}, 2e-3f);
  expectNear(Quat::euler(0, 720 + 15, 0).eulerAngles(), {0, 15, 0}, 2e-3f);
}

TEST(Euler, NearStraightUpOrDownStillGivesTheSameRotation) {
  for (float x : {88.0f, 89.8f, 89.99f, 90.0f, 270.0f, 270.2f, 272.0f}) {
    for (float z : {0.0f, 30.0f, 90.0f, 250.0f}) {
      Quat q = Quat::euler(x, 40, z);
      // At x 90 or 270, y and z turn about the same axis and can't be told apart, so the rebuilt
      // rotation is compared instead of the angles.
      Quat back = Quat::euler(q.eulerAngles());
      EXPECT_LT(angleBetween(q, back), 0.05f) << x << " " << z;
    }
  }
}

TEST(LookRotation, PointsForwardAndKeepsUpUp) {
  Vec3 dir = Vec3{1, 0.5f, -2}.normalized();
  Quat q = Quat::lookRotation(dir);
  expectNear(q * Vec3::forward(), dir);
  EXPECT_NEAR(dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-5f);  // no roll
  EXPECT_GT(dot(q * Vec3::up(), Vec3::up()), 0.0f);
  expectNear(Quat::lookRotation(Vec3::right()).eulerAngles(), {0, 90, 0}, 1e-3f);
  expectNear(Quat::lookRotation({0, 0, -3}).eulerAngles(), {0, 180, 0}, 1e-3f);
  // A leaning up vector rolls the rotation.
  Quat rolled = Quat::lookRotation(Vec3::forward(), {-1, 1, 0});
  expectNear(rolled.eulerAngles(), {0, 0, 45}, 1e-3f);
  EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
}

TEST(LookRotation, StraightUpOrDownPitchesWithoutRoll) {
  // Here forward is parallel to up, so their cross product is zero and can't supply the right
  // axis.
  expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
  expectNear(Quat::lookRotation(Vec3::up()).eulerAngles(), {270, 0, 0}, 1e-3f);
  expectNear(Quat::lookRotation(-Vec3::up()).eulerAngles(), {90, 0, 0}, 1e-3f);
}

TEST(Nlerp, TakesTheShorterArcAndClampsK) {
  Quat a = Quat::euler(0, 10, 0);
  Quat b = Quat::euler(0, 50, 0);
  EXPECT_LT(angleBetween(nlerp(a, b, 0), a), 1e-3f);
  EXPECT_LT(angleBetween(nlerp(a, b, 1), b), 1e-3f);
  EXPECT_LT(angleBetween(nlerp(a, b, -2), a), 1e-3f);
  EXPECT_LT(angleBetween(nlerp(a, b, 7), b), 1e-3f);
  EXPECT_NEAR(nlerp(a, b, 0.5f).eulerAngles().y, 30, 1e-2f);
  // b's negation is the same rotation: still the 40 degree way round, not the 320 one.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(nlerp(a, negB, 0.5f).eulerAngles().y, 30, 1e-2f);
  Quat mid = nlerp(a, b, 0.3f);
  // A plain blend of two different unit quaternions is shorter than one, so the result has to be
  // scaled back.
  EXPECT_NEAR(dot(mid, mid), 1.0f, 1e-5f);
}

TEST(FloorMod, StepsBackFromTheFirstToTheLast) {
  struct Case {
    int a, n, expected;
  };
  // The result takes the sign of the divisor: 3 mod -5 is -2, as 3 = -5 * -1 - 2. A zero divisor
  // gives 0, and INT_MIN with -1 must not reach the built-in %, where it overflows.
  const Case cases[] = {{-1, 5, 4},       {5, 5, 0},       {6, 5, 1},      {-5, 5, 0},
                        {-6, 5, 4},       {3, -5, -2},     {-3, -5, -3},   {7, 0, 0},
                        {INT_MIN, -1, 0}, {INT_MIN, 3, 1}, {INT_MAX, 2, 1}};
  for (const auto& c : cases) EXPECT_EQ(floorMod(c.a, c.n), c.expected) << c.a << " mod " << c.n;
  EXPECT_FLOAT_EQ(floorMod(-90.0f, 360.0f), 270.0f);
  EXPECT_FLOAT_EQ(floorMod(370.0f, 360.0f), 10.0f);
  // Adding 360 to so small a negative float rounds to 360 itself, which is outside the range, so 0
  // is expected.
  EXPECT_EQ(wrapAngle360(-1e-9f), 0.0f);
  EXPECT_EQ(wrapAngle360(720.0f), 0.0f);
}

TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
  struct Case {
    double v, expected;
  };
  // 4503599627370495.5 lies just below 2^52, where a double can still hold a half; the whole
  // number under it is odd, so it goes up.
  const Case cases[] = {{0.5, 0},
                        {1.5, 2},
                        {2.5, 2},
                        {3.5, 4},
                        {-0.5, 0},
                        {-1.5, -2},
                        {-2.5, -2},
                        {2.4, 2},
                        {2.6, 3},
                        {-2.6, -3},
                        {7, 7},
                        {1e15 + 0.5, 1e15},
                        {4503599627370495.5, 4503599627370496.0}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.expected) << c.v;
  EXPECT_EQ(roundHalfEvenToInt(12.5), 12);
  // Values beyond int clamp to its limits; a direct conversion would be undefined.
  EXPECT_EQ(roundHalfEvenToInt(1e12), INT_MAX);
  EXPECT_EQ(roundHalfEvenToInt(-1e12), INT_MIN);
  EXPECT_EQ(roundHalfEvenToInt(std::nan("")), 0);
}

}  // namespace
}  // namespace cs
