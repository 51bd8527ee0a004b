// The tandem chaser's follow rule: the gap along a closed course, and the speed that holds it.

#include <gtest/gtest.h>

#include "race/tandem_follow.h"

namespace cs::race {
namespace {

// Checks two calculations separately: the signed gap between two positions on a looped course,
// positive when the leader is in front, and the speed the chaser should take for a given gap.
TEST(TandemFollow, TheGapAlongTheCourseIsTheShorterWayRound) {
  struct Case {
    const char* what;
    float leader, chaser, gap;
  };
  const Case cases[] = {
      {"plainly behind", 120, 110, 10},
      {"the leader just over the start line", 3, 995, 8},
      {"the chaser just over it, ahead", 996, 4, -8},
      {"the chaser ahead mid-lap", 500, 506, -6},
      {"a lap down reads as the same spot", 1510, 1500, 10},
  };
  // On a course of length 1000, leader 3 minus chaser 995 is -992, and one lap added gives 8; 996
  // minus 4 is 992, and one lap off gives -8.
  for (const auto& c : cases)
    EXPECT_NEAR(gapAlongCourse(c.leader, c.chaser, 1000), c.gap, 1e-3f) << c.what;
}

TEST(TandemFollow, TheChaserClosesInHoldsTheGapAtTheLeadersPaceAndDropsBack) {
  EXPECT_FLOAT_EQ(followSpeedKmh(70, kFollowGapMetres), 70) << "at the gap: the leader's pace";
  // Strictly faster than at 12, so the speed limit must not already be reached there.
  const float far = followSpeedKmh(70, 40);
  EXPECT_GT(far, followSpeedKmh(70, 12)) << "further back closes faster";
  EXPECT_LT(far, 100) << "but only so much faster than the leader";
  EXPECT_LT(followSpeedKmh(70, 5), 70) << "too close: slower than the leader";
  EXPECT_LT(followSpeedKmh(70, -3), followSpeedKmh(70, 5)) << "ahead: slower still";
  // The zero is exact: a negative speed fails too.
  EXPECT_EQ(followSpeedKmh(0, 4), 0) << "a stopped leader close ahead: stop";
  EXPECT_GT(followSpeedKmh(0, 30), 0) << "a stopped leader far ahead: creep up";
}

}  // namespace
}  // namespace cs::race
