// The pure rules of putting a car on stage, against values worked out by hand.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "profile/menu_internal.h"

namespace cs {
namespace {

TEST(StageRules, AStoredChoiceOutsideItsFamilyShowsTheFirstOption) {
  struct Case {
    int index, count, want;
  };
  const Case cases[] = {{2, 3, 2},          {0, 3, 0},  {3, 3, 0}, {-1, 3, 0},
                        {2000000000, 3, 0}, {0, 0, -1}, {1, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(chosenIndex(c.index, c.count), c.want) << c.index << " of " << c.count;
  }
}

TEST(StageRules, CalipersFollowTheWheelOverTheSetsDivisor) {
  struct Case {
    float wheelX, brakePos, want;
  };
  // A divisor of 0 is a wheel set the scene left unset: it counts as 1.
  const Case cases[] = {
      {0.8f, 2, 0.4f}, {-0.8f, 2, -0.4f}, {0.8f, 0, 0.8f}, {0.9f, 1.5f, 0.6f}, {0.8f, -2, -0.4f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(caliperX(c.wheelX, c.brakePos), c.want) << c.wheelX << " / " << c.brakePos;
  }
}

TEST(StageRules, TheSlotsKeyDecidesBoughtAndOtherwiseTheCatalog) {
  const std::vector<bool> stock = {true, false};
  struct Case {
    std::optional<int> stored;
    size_t i;
    bool want;
  };
  const Case cases[] = {
      {std::nullopt, 0, true},
      {std::nullopt, 1, false},
      {std::nullopt, 5, false},  // no key
      {0, 0, false},
      {1, 1, true},
      {7, 5, true},  // the key wins
      {-1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boughtFlag(c.stored, c.i, stock), c.want)
        << (c.stored ? *c.stored : -99) << " at " << c.i;
  }
}

}  // namespace
}  // namespace cs
