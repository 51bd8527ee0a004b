// The collision shake: how hard a hit must be, and what it does to the pivot and the view.

#include <gtest/gtest.h>

#include <cmath>

#include "camera/collision_shake.h"

namespace cs {
namespace {

TEST(CollisionShake, HitsUnderTheThresholdLeaveTheCameraStill) {
  Vec3 side{1, 0, 0};
  EXPECT_FALSE(collisionShake({4.99f, 0, 0}, side, Quat::identity(), 60));
  EXPECT_TRUE(collisionShake({5.01f, 0, 0}, side, Quat::identity(), 60));
  // A glancing hit counts only the part into the wall: |v| x d = 10k x 0.6.
  Vec3 glance{6, 0, 8};
  EXPECT_FALSE(collisionShake(glance * 0.8f, side, Quat::identity(), 60));
  EXPECT_TRUE(collisionShake(glance * 0.85f, side, Quat::identity(), 60));
}

TEST(CollisionShake, NoMotionOffTheVerticalGivesNoShakeAndNoNaN) {
  // Nothing moving at all, and a drop straight onto the floor: nothing to divide by.
  EXPECT_FALSE(collisionShake({0, 0, 0}, {1, 0, 0}, Quat::identity(), 60));
  EXPECT_FALSE(collisionShake({0, -20, 0}, {0, 1, 0}, Quat::identity(), 60));
}

TEST(CollisionShake, KicksThePivotAwayAndDipsTheView) {
  // 15 m/s head-on into a wall ahead (normal facing back at the car).
  auto kick = collisionShake({0, 0, 15}, {0, 0, -1}, Quat::identity(), 60);
  ASSERT_TRUE(kick);
  EXPECT_NEAR(kick->collisionVector.z, 0.5f, 1e-5f);
  EXPECT_NEAR(kick->positionKick.z, -2.5f, 1e-5f);
  EXPECT_NEAR(kick->rotation.eulerAngles().x, 355, 1e-3f);  // -10 x 0.5
  EXPECT_FLOAT_EQ(kick->targetFieldOfView, 45);
  EXPECT_FLOAT_EQ(kick->wobble, 10);
}

TEST(CollisionShake, ImpactIsMeasuredInTheRigsAxesAndBounded) {
  // Rig turned to face east: a hit along world x is along the rig's own z.
  auto kick = collisionShake({30, 0, 0}, {-1, 0, 0}, Quat::euler(0, 90, 0), 70);
  ASSERT_TRUE(kick);
  EXPECT_NEAR(kick->collisionVector.x, 0, 1e-5f);
  EXPECT_NEAR(kick->collisionVector.z, 1, 1e-5f);
  EXPECT_FLOAT_EQ(kick->targetFieldOfView, 55);  // the drop stops at 15
  EXPECT_LE(kick->wobble, 10);
  EXPECT_TRUE(std::isfinite(kick->rotation.w));
}

}  // namespace
}  // namespace cs
