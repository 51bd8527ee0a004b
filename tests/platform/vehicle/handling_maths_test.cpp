#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving_fixture.h"
#include "platform/core/log.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/steering.h"
#include "platform/vehicle/suspension.h"
#include "platform/vehicle/tyre_model.h"

namespace cs::vehicle {
namespace {

TEST(HandlingMaths, AxesRampOutAndComeBackFaster) {
  struct Case {
    float from, to, expect;
  };
  // Out at 4 per second, back at 8, over 0.1 s; through the centre the rest of the step goes out.
  for (Case c :
       {Case{0, 1, 0.4f}, Case{0.5f, 1, 0.9f}, Case{1, 0, 0.2f}, Case{0.3f, 0, 0},
        Case{1, -1, 0.2f}, Case{0.2f, -1, -0.3f}, Case{-1, 0, -0.2f}, Case{0.7f, 0.7f, 0.7f}}) {
    EXPECT_NEAR(rampAxis(c.from, c.to, 4, 8, 0.1f), c.expect, 1e-5f) << c.from << " -> " << c.to;
  }
}

TEST(HandlingMaths, WheelAngleWithAndWithoutTheAssist) {
  SteerSpec s;
  // No slide: the assist changes nothing.
  EXPECT_FLOAT_EQ(wheelAngleFor(s, 0.5f, 0, true), wheelAngleFor(s, 0.5f, 0, false));
  // A wide slide with the assist: let go, the wheels sit just inside the travel; the keys
  // move them either side of it by the reach.
  float slip = 30;
  float centre = wheelAngleFor(s, 0, slip, true, 1);
  EXPECT_NEAR(centre, slip - s.assistHold, 1e-4f);
  EXPECT_NEAR(wheelAngleFor(s, 1, slip, true, 1) - centre, s.assistReach, 1e-4f);
  EXPECT_NEAR(centre - wheelAngleFor(s, -1, slip, true, 1), s.assistReach, 1e-4f);
  // Off the throttle the hold eases: a lift lets the car straighten.
  EXPECT_GT(wheelAngleFor(s, 0, slip, true, 0), centre);
  // Mirrored slides mirror the wheels.
  EXPECT_FLOAT_EQ(wheelAngleFor(s, -0.4f, -slip, true, 0.5f),
                  -wheelAngleFor(s, 0.4f, slip, true, 0.5f));
  // Without the assist, full counter-steer points just past the travel, never the drift lock.
  EXPECT_NEAR(wheelAngleFor(s, 1, 40, false), 40 + s.margin, 1e-4f);
  EXPECT_LE(wheelAngleFor(s, 1, 80, false), s.driftLock);
}

TEST(HandlingMaths, SlideHoldDampsTheAngleAndPushesBackPastTheLimit) {
  SlideHold h;
  EXPECT_EQ(slideHoldTorque(h, 30, 0, 2000), 0);
  // Opening (the slip growing right), the torque yaws right to follow it.
  EXPECT_GT(slideHoldTorque(h, 30, 40, 2000), 0);
  EXPECT_LT(slideHoldTorque(h, -30, -40, 2000), 0);
  // A quick swing is damped harder, per degree per second, than a slow one, either way.
  float slow = slideHoldTorque(h, 30, h.quickFrom, 2000) / h.quickFrom;
  EXPECT_GT(slideHoldTorque(h, 30, 4 * h.quickFrom, 2000) / (4 * h.quickFrom), slow * 1.5f);
  EXPECT_FLOAT_EQ(slideHoldTorque(h, 30, -4 * h.quickFrom, 2000),
                  -slideHoldTorque(h, 30, 4 * h.quickFrom, 2000));
  // Past the soft limit, back toward it; capped so a player can overpower it.
  EXPECT_GT(slideHoldTorque(h, h.softLimit + 10, 0, 2000), 0);
  EXPECT_FLOAT_EQ(slideHoldTorque(h, 89, 500, 2000), h.cap * 2000);
}

// On the power the hold draws the angle toward its target from either side and on either
// hand; off the power it lets go (the catch).
TEST(HandlingMaths, SlideHoldOnThePowerDrawsTheAngleToItsTarget) {
  SlideHold h;
  struct Case {
    float slip, throttle, sign;  // sign of the torque: + yaws right
  } cases[] = {
      {h.target + 8, 1, +1},   // too wide to the right: yaw right, closing it
      {h.target - 10, 1, -1},  // too narrow: open it
      {-(h.target + 8), 1, -1},  {-(h.target - 10), 1, +1},
      {h.target - 10, 0.5f, -1},  // half throttle holds too
      {h.target - 10, 0, 0},      // lifted: nothing
  };
  for (const Case& c : cases) {
    float t = slideHoldTorque(h, c.slip, 0, 2000, c.throttle);
    if (c.sign == 0) {
      EXPECT_EQ(t, 0) << c.slip;
    } else {
      EXPECT_GT(t * c.sign, 0) << c.slip << " " << c.throttle;
    }
  }
  EXPECT_FLOAT_EQ(slideHoldTorque(h, h.target - 10, 0, 2000, 0.5f),
                  slideHoldTorque(h, h.target - 10, 0, 2000, 1));
}

TEST(HandlingMaths, TyreForcesFollowTheReferenceCurve) {
  TyreParams p;
  GripTable curve(p.shape);
  for (float s : {0.0f, 0.3f, 1.0f, 2.5f, 7.0f, 30.0f}) {
    EXPECT_NEAR(curve(s), gripCurve(s, p.shape), 1e-6f) << s;
  }
  // The slip-form force equals the angle-form one.
  for (float kappa : {-0.3f, 0.0f, 0.05f, 0.5f}) {
    for (float alpha : {-0.6f, 0.0f, 0.1f, 1.2f}) {
      TyreForce a = tyreForce(p, kappa, alpha, 3000);
      TyreForce b = tyreForce(p, normaliseSlip(p, kappa, std::tan(alpha)), 3000, curve);
      EXPECT_NEAR(a.longitudinal, b.longitudinal, 1.0f) << kappa << " " << alpha;
      EXPECT_NEAR(a.lateral, b.lateral, 1.0f) << kappa << " " << alpha;
    }
  }
  // Spinning the wheel takes side grip away: that is what lets the tail out.
  float gripping = std::fabs(tyreForce(p, 0, 0.3f, 3000).lateral);
  float spinning = std::fabs(tyreForce(p, 0.6f, 0.3f, 3000).lateral);
  EXPECT_LT(spinning, gripping * 0.8f);
  // Sliding sideways takes drive away, more than the friction circle's share alone: a wheel
  // spinning in a wide drift pushes along the car at about half the force it has going straight.
  float straight = tyreForce(p, 0.8f, 0, 3000).longitudinal;
  float last = straight;
  for (float degrees : {10.0f, 20.0f, 30.0f, 40.0f}) {
    float drive = tyreForce(p, 0.8f, degrees * kDeg2Rad, 3000).longitudinal;
    EXPECT_LT(drive, last) << degrees;
    last = drive;
  }
  EXPECT_LT(last, 0.6f * straight);
}

TEST(HandlingMaths, CamberBitesAFewDegreesThenStandsOnItsEdge) {
  EXPECT_FLOAT_EQ(camberGrip(0).sideways, 1);
  EXPECT_GT(camberGrip(-4).sideways, 1.05f);
  EXPECT_FLOAT_EQ(camberGrip(-4).sideways, camberGrip(4).sideways);
  EXPECT_LT(camberGrip(15).sideways, camberGrip(4).sideways);
  EXPECT_LT(camberGrip(8).forward, 1);
}

TEST(HandlingMaths, SuspensionCompressionSpringsAndBumpStop) {
  struct Case {
    float ray, x, past;
  };
  // Travel 0.2, radius 0.32: the ray's length at full droop is 0.52.
  for (Case c :
       {Case{0.52f, 0, 0}, Case{0.42f, 0.1f, 0}, Case{0.32f, 0.2f, 0}, Case{0.27f, 0.2f, 0.05f}}) {
    Compression k = compressionOf(0.2f, 0.32f, c.ray);
    EXPECT_NEAR(k.x, c.x, 1e-5f) << c.ray;
    EXPECT_NEAR(k.past, c.past, 1e-5f) << c.ray;
  }
  // A short travel gets a spring that still carries the car inside it.
  float rate = springRateFor(42000, 3600, 0.11f, 0.5f);
  EXPECT_LE(3600 / rate, 0.5f * 0.11f + 1e-6f);
  EXPECT_EQ(springRateFor(42000, 3000, 0.2f, 0.5f), 42000);
  // Never pulls; the bump stop adds hard.
  EXPECT_EQ(suspensionLoad(40000, 3000, {0, 0}, -2, 0), 0);
  EXPECT_GT(suspensionLoad(40000, 0, {0.2f, 0.02f}, 0, 0), 40000 * 0.2f * 1.5f);
}

TEST(HandlingMaths, DriveTorqueAndEngineSpeed) {
  EngineSpec e;
  DriveRequest r{400, 4500, 1, 10, 0.85f, 50, false};
  EXPECT_NEAR(driveTorque(e, r), 400 * 1.0f * 10 * 0.85f, 1e-2f);
  r.clutchIn = true;
  EXPECT_EQ(driveTorque(e, r), 0);
  r.clutchIn = false;
  r.power = 0;
  EXPECT_LT(driveTorque(e, r), 0) << "engine braking";
  // Below idle the drag fades with the wheels (a stopped car is not rocked by the full idle
  // drag flipping sign as its wheels cross zero); above it, the engine's own speed sets it.
  const float idleOmega = e.idleRpm / 10 * 2 * kPi / 60;
  r.rpm = e.idleRpm;
  r.drivenOmega = idleOmega;
  const float atIdle = driveTorque(e, r);
  r.drivenOmega = idleOmega * 0.01f;
  EXPECT_NEAR(driveTorque(e, r), atIdle * 0.01f, 1e-3f);
  r.drivenOmega = -idleOmega * 0.01f;
  EXPECT_NEAR(driveTorque(e, r), -atIdle * 0.01f, 1e-3f) << "against the motion either way";
  r.rpm = 4500;
  r.drivenOmega = 4500.0f / 10 * 2 * kPi / 60;
  EXPECT_NEAR(driveTorque(e, r), -e.engineBraking * 400 * 4500 / e.maxRpm * 10, 1e-2f);
  r.power = 1;
  r.drivenOmega = e.maxRpm / 10 * 2 * kPi / 60 + 1;  // past the limiter
  EXPECT_EQ(driveTorque(e, r), 0);
  // Clutch in, the engine runs free toward the throttle's rpm; engaged it follows the wheels.
  EXPECT_GT(engineRpmStep(e, 1000, 0, 1, true, 0.01f), 1000);
  EXPECT_FLOAT_EQ(engineRpmStep(e, 1000, 5000, 1, false, 0.01f), 5000);
  EXPECT_FLOAT_EQ(engineRpmStep(e, 1000, 0, 0, false, 0.01f), e.idleRpm);
}

// In a drift a player's part throttle holds the rear wheels to a spin that rises with it: the
// drive is whole below the cap, fades out over the band and is gone past it; full throttle is
// the plain pedal at any spin.
TEST(HandlingMaths, SlideThrottleHoldsASpinThatRisesWithTheThrottle) {
  SlideThrottle s{0.1f, 0.7f, 0.1f};
  struct Case {
    float throttle, spin, share;
  };
  for (Case c : {Case{0.5f, 0.2f, 1}, Case{0.5f, 0.35f, 0.5f}, Case{0.5f, 0.45f, 0},
                 Case{0, 0.05f, 0.5f}, Case{0, 0.3f, 0}, Case{0.9f, 0.5f, 1},
                 Case{0.9f, 0.59f, 0.5f}, Case{1, 5, 1}, Case{0.5f, -1, 1}}) {
    SpinCap cap = slideSpinCap(s, c.throttle, c.spin);
    EXPECT_NEAR(cap.share, c.share, 1e-4f) << c.throttle << " at " << c.spin;
    bool fading = c.share > 0 && c.share < 1;
    EXPECT_FLOAT_EQ(cap.slope, fading ? 1 / s.band : 0) << c.throttle << " at " << c.spin;
  }
  s.band = 0;
  EXPECT_EQ(slideSpinCap(s, 0.3f, 2).share, 1) << "no band: the plain pedal";
}

// The limiter: the drive takes a wheel up to it and never past, however hard it pushes
// against how little the tyre takes back; the wheel comes to rest inside the fade.
TEST(HandlingMaths, TheLimiterHoldsTheWheelsUnderIt) {
  // 1st gear of a strong car on a sliding tyre: the drive is several times the load.
  LimiterStep s{0, 7000, 1500, 40, 1.2f, 1 / 720.0f, 64, 1.3f};
  auto unlimited = [](const LimiterStep& x) {
    return x.spin + (x.drive - x.load) * x.h / (x.inertia + x.stiffness * x.h);
  };
  struct Case {
    float spin;
    float band;
    float lo, hi;  // where the step must land
  };
  const float free = unlimited(s);
  for (Case c : {Case{10, 1.3f, free - 10, free - 10},  // far below: the whole drive
                 Case{62.5f, 1.3f, 62.5f, 64},          // in the fade: up, not past
                 Case{63.9f, 1.3f, 63, 64},
                 Case{70, 1.3f, 68, 69},  // past it (a downshift): no drive, it coasts down
                 Case{60, 0, 64, 64}}) {  // no fade: stopped at the limit
    LimiterStep x = s;
    x.spin = c.spin;
    x.band = c.band;
    float next = limitedSpin(x, unlimited(x));
    // Far below the limit the step is the unlimited one, shifted by the start.
    float lo = c.spin == 10 ? unlimited(x) : c.lo, hi = c.spin == 10 ? unlimited(x) : c.hi;
    EXPECT_GE(next, lo - 1e-3f) << c.spin << " band " << c.band;
    EXPECT_LE(next, hi + 1e-3f) << c.spin << " band " << c.band;
  }
  // Stepped on from rest it runs up, never past the limit, and rests in the fade.
  float spin = 0, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    LimiterStep x = s;
    x.spin = spin;
    spin = limitedSpin(x, unlimited(x));
    highest = std::max(highest, spin);
  }
  EXPECT_LE(highest, s.limit);
  EXPECT_GT(spin, s.limit - s.band);
  // A load that outweighs the drive slows the wheel as it would without a limiter.
  s.spin = 30;
  s.load = 9000;
  EXPECT_FLOAT_EQ(limitedSpin(s, unlimited(s)), unlimited(s));
}

// A stored tuning value that is not a number or far out of range is clamped with a log line;
// the car stays where a car can be.
TEST(HandlingMaths, WildTuningValuesAreClampedAndTheCarStaysFinite) {
  struct Case {
    const char* name;
    void (*spoil)(VehicleController&);
  };
  const float inf = std::numeric_limits<float>::infinity();
  static float s_inf;
  s_inf = inf;
  for (Case c :
       {Case{"infinite torque", [](VehicleController& v) { v.engineTorque = s_inf; }},
        Case{"huge torque", [](VehicleController& v) { v.engineTorque = 3e30f; }},
        Case{"NaN camber", [](VehicleController& v) { v.wheels()[0]->camber = std::nanf(""); }},
        Case{"negative travel", [](VehicleController& v) {
               for (WheelCollider* w : v.wheels()) w->suspensionDistance = -5;
             }}}) {
    testing::DrivingScene t;
    c.spoil(*t.car);
    log::Capture capture;
    t.drive(1, 0.3f);
    t.seconds(3);
    Vec3 p = t.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.name;
    EXPECT_GT(p.y, -0.5f) << c.name;
    EXPECT_TRUE(capture.contains("is out of range")) << c.name;
    EXPECT_LE(t.car->engineTorque, 20000) << c.name;
  }
}

// Every suspension set keeps the car on its wheels at the ride height it was built with.
TEST(HandlingMaths, LoweredSuspensionKeepsTheRideHeight) {
  float stock = 0;
  for (float minus : {0.0f, 0.03f, 0.06f, 0.09f}) {
    testing::DrivingScene t(false);
    for (WheelCollider* w : t.car->wheels()) w->suspensionDistance -= minus;
    t.start();
    t.seconds(1.5f);
    float y = t.position().y;
    if (minus == 0) stock = y;
    // Never below the stock ride height; the stiffer short springs may hold it a little up.
    EXPECT_GE(y, stock - 0.005f) << minus;
    EXPECT_LE(y, stock + 0.03f) << minus;
    for (WheelCollider* w : t.car->wheels()) EXPECT_TRUE(w->isGrounded) << minus;
  }
}

}  // namespace
}  // namespace cs::vehicle
