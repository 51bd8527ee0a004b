// The throttle steers a held slide: on a pad, with the counter-steer holding the angle, more
// trigger spins the rear faster and the car runs a wider, faster arc; less tightens it.

#include <gtest/gtest.h>

#include <string>

#include "held_slide.h"

namespace cs::testing {
namespace {

TEST(SlideThrottle, MoreTriggerRunsAWiderFasterArc) {
  // The default car and a stronger one of the catalog.
  for (int car : {0, 3}) {
    HeldSlide prev;
    for (float throttle : {0.3f, 0.5f, 0.7f, 1.0f}) {
      HeldSlide s = holdSlide(car, throttle);
      std::string what = "car " + std::to_string(car) + " throttle " + std::to_string(throttle);
      EXPECT_GT(s.narrowest, 15.0f) << "held, " << what;
      EXPECT_LT(s.widest, 45.0f) << what;
      if (prev.radius > 0) {
        EXPECT_GT(s.radius, prev.radius * 1.05f) << what << ": " << prev.radius << " m before";
        EXPECT_GT(s.kmh, prev.kmh) << what;
      }
      prev = s;
    }
    // Over the trigger's travel the arc changes by more than half: a line a player can steer.
    EXPECT_GT(prev.radius, holdSlide(car, 0.3f).radius * 1.5f) << "car " << car;
  }
}

}  // namespace
}  // namespace cs::testing
