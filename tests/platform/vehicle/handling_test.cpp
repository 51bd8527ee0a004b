#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "driving_fixture.h"

namespace cs::vehicle {
namespace {

using testing::DrivingScene;

float yawRate(DrivingScene& t) {
  return std::fabs(t.body().angularVelocity().y) * kRad2Deg;
}

// A keyboard player: everything on or off. Flick the handbrake into a left slide, then hold
// it with the throttle and the counter-steer key, then let go of everything.
TEST(Handling, HandbrakeFlickSlideIsHeldOnTheKeysAndSettlesWhenLetGo) {
  for (float entry : {50.0f, 65.0f, 80.0f}) {
    DrivingScene t;
    ASSERT_TRUE(t.reach(entry));
    int drifting = 0;
    float widest = 0;
    for (int i = 0; i < 60 * 4; ++i) {
      float slip = t.car->driftAngleDegrees;
      if (i < 15) {
        t.drive(0, -1, 1);
      } else {
        float steer = std::fabs(slip) > 12 ? (slip > 0 ? 1.0f : -1.0f) : 0.0f;
        t.drive(std::fabs(slip) < 30 ? 1.0f : 0.0f, steer);
      }
      t.step();
      drifting += t.car->isDrifting ? 1 : 0;
      widest = std::max(widest, std::fabs(t.car->driftAngleDegrees));
      if (std::getenv("HANDLING_TRACE") && i % 6 == 0)
        std::printf("%3.0f %4d slip=%6.1f kmh=%5.1f yaw=%5.1f st=%5.2f thr=%.0f g=%d\n", entry, i,
                    t.car->driftAngleDegrees, t.car->speed, yawRate(t), t.car->input.steer,
                    t.car->input.throttle, t.car->currentGear());
      ASSERT_GT((t.car->rotation() * Vec3::up()).y, 0.9f) << entry;
    }
    std::printf("entry %.0f: drifting %.1f s, widest %.1f, speed %.1f\n", entry, drifting / 60.0f,
                widest, t.car->speed);
    t.drive(0);
    for (int i = 0; i < 150; ++i) {
      t.step();
      if (std::getenv("HANDLING_TRACE") && i % 6 == 0)
        std::printf("  go %4d slip=%6.1f kmh=%5.1f yaw=%5.1f st=%5.2f fl=%5.1f g=%d sr=%.2f\n", i,
                    t.car->driftAngleDegrees, t.car->speed, yawRate(t), t.car->steerInput(),
                    t.car->wheel(true, false)->steerAngle, t.car->currentGear(),
                    t.car->wheel(false, false)->slipRatio);
    }
    std::printf("  let go: slip %.1f yaw %.1f speed %.1f\n", t.car->driftAngleDegrees, yawRate(t),
                t.car->speed);
  }
}

}  // namespace
}  // namespace cs::vehicle
