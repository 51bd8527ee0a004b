// The drone's flight: the levelling torques, the lift that holds it, and the stick values.

#include <gtest/gtest.h>

#include <cmath>

#include "drone_fixture.h"
#include "platform/engine/ui.h"
#include "race/drone/drone_canvas.h"

namespace cs::test {
namespace {

// The torque moves in steps and turns against the tilt. Angles run from 0 to 360, so 340 means 20
// degrees the other way and gets +10 where 20 gets -10. The edges are not mirrored: 10 still gets
// the weak 3, but 350 already gets the full 10. Within one degree of level there is no torque,
// which keeps the drone from twitching around zero.
TEST(DroneLevelling, TorqueByTilt) {
  struct Case {
    float angle, torque;
  } cases[] = {
      {0, 0},       {0.5f, 0}, {1, 0},      {1.01f, -3}, {5, -3},     {10, -3},
      {10.5f, -10}, {20, -10}, {180, -10},  {181, 10},   {340, 10},   {350, 10},
      {350.5f, 3},  {355, 3},  {358.9f, 3}, {359, 0},    {359.5f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(droneLevellingTorque(c.angle), c.torque) << c.angle;
}

// Signed tilt in degrees, -180 to 180.
float signedAngle(float deg) {
  // Euler angles come back as 0 to 360: 340 becomes -20, which can then be compared with the tilt
  // that was set.
  return deg > 180 ? deg - 360 : deg;
}

TEST(DroneLevelling, ARolledOrPitchedDroneComesBackLevel) {
  for (bool roll : {true, false}) {
    // 20 degrees either way starts in the strong band and 5 in the weak one, so both torques have
    // to bring the drone back.
    for (float tilt : {20.0f, -20.0f, 5.0f}) {
      DroneRace r(0);
      r.drone.control->Mobile = true;  // no stick touched
      DroneOn(*r.level, r.drone.drone);
      // Set after DroneOn, because launching places the drone itself.
      r.drone.drone->transform().setEulerAngles(roll ? Vec3{0, 0, tilt} : Vec3{tilt, 0, 0});
      r.frames(10);
      Vec3 e = r.drone.control->DroneRotation;
      float first = signedAngle(roll ? e.z : e.x);
      // Turning back, not over.
      EXPECT_LT(std::fabs(first), std::fabs(tilt) - 0.1f) << roll << " " << tilt;
      // A positive product means the same sign as the starting tilt, so the drone has not swung
      // through level yet.
      EXPECT_GT(first * tilt, 0) << roll << " " << tilt;
      r.seconds(4);
      e = r.drone.drone->transform().eulerAngles();
      EXPECT_LT(std::fabs(signedAngle(roll ? e.z : e.x)), 2.5f) << roll << " " << tilt;
      // The axis that was not tilted must stay level too; levelling one may not upset the other.
      EXPECT_LT(std::fabs(signedAngle(roll ? e.x : e.z)), 2.5f) << roll << " " << tilt;
    }
  }
}

TEST(DroneFlight, LiftHoldsTheDroneAndTheKeysFlyIt) {
  DroneRace r(0);
  DroneOn(*r.level, r.drone.drone);
  Vec3 start = r.drone.drone->transform().position();
  // Three seconds without input: the lift has to cancel gravity, leaving no vertical speed and
  // next to no drift along z.
  r.seconds(3);
  Vec3 hover = r.drone.drone->transform().position();
  EXPECT_NEAR(hover.y, start.y, 0.2f);
  EXPECT_NEAR(r.body().velocity().y, 0, 0.01f);
  EXPECT_NEAR(hover.z, start.z, 0.05f);

  r.engine.input().setKey(engine::Key::W, true);
  r.seconds(1);
  r.engine.input().setKey(engine::Key::W, false);
  // Also the baseline for the climb below, so height gained or lost while flying forward does not
  // count.
  Vec3 ahead = r.drone.drone->transform().position();
  EXPECT_GT(ahead.z - hover.z, 5);  // forward is +z for an unturned drone

  r.engine.input().setKey(engine::Key::Up, true);
  r.seconds(1);
  r.engine.input().setKey(engine::Key::Up, false);
  EXPECT_GT(r.drone.drone->transform().position().y - ahead.y, 5);

  float yaw = r.drone.drone->transform().eulerAngles().y;
  r.engine.input().setKey(engine::Key::D, true);
  r.seconds(0.5f);
  r.engine.input().setKey(engine::Key::D, false);
  // deltaAngle takes the short way round, so a turn that passes 360 still reads as a small
  // positive angle.
  float turned = deltaAngle(yaw, r.drone.drone->transform().eulerAngles().y);
  EXPECT_GT(turned, 10);
}

// Climbing stops at the ceiling and flying away stops at the leash; both ways back stay open.
TEST(DroneFlight, TheDroneStaysUnderTheCeilingAndNearTheCar) {
  DroneRace r(0);
  DroneOn(*r.level, r.drone.drone);
  r.engine.input().setKey(engine::Key::Up, true);
  // Long enough to reach the ceiling. The two bounds together show that the drone got there and
  // was held, not that it merely climbed slowly.
  r.seconds(12);
  EXPECT_LE(r.drone.drone->transform().position().y, DroneControlC::kCeiling + 0.1f);
  EXPECT_GT(r.drone.drone->transform().position().y, DroneControlC::kCeiling - 1);
  r.engine.input().setKey(engine::Key::Up, false);
  r.engine.input().setKey(engine::Key::Down, true);
  // A drone stuck at its limit would fail here: one second down has to take it more than 2 m below
  // the ceiling.
  r.seconds(1);
  r.engine.input().setKey(engine::Key::Down, false);
  EXPECT_LT(r.drone.drone->transform().position().y, DroneControlC::kCeiling - 2);

  r.engine.input().setKey(engine::Key::W, true);
  r.seconds(20);
  r.engine.input().setKey(engine::Key::W, false);
  Vec3 p = r.drone.drone->transform().position();
  // Distance over the ground from the car, which the fixture parks at x = 10, z = 20; height is
  // left out.
  float across = std::hypot(p.x - 10, p.z - 20);
  EXPECT_LE(across, DroneControlC::kMaxDistance + 0.1f);
  EXPECT_GT(across, DroneControlC::kMaxDistance - 5);
  r.engine.input().setKey(engine::Key::S, true);
  r.seconds(2);
  p = r.drone.drone->transform().position();
  EXPECT_LT(std::hypot(p.x - 10, p.z - 20), DroneControlC::kMaxDistance - 5);
}

// The camera tilts with Q and E (and the slider) and stops at level and at straight down.
TEST(DroneFlight, TheCameraTiltsWithinItsRange) {
  DroneRace r(0);
  DroneOn(*r.level, r.drone.drone);
  // The launch pitch need not be 0, so the first check compares against it.
  float start = r.drone.control->CameraPitch;
  r.engine.input().setKey(engine::Key::E, true);
  r.seconds(0.5f);
  EXPECT_GT(r.drone.control->CameraPitch, start + 10);
  // E is still held, so the pitch runs into its upper limit and must rest exactly on it.
  r.seconds(5);
  EXPECT_FLOAT_EQ(r.drone.control->CameraPitch, DroneControlC::kMaxPitch);
  r.engine.input().setKey(engine::Key::E, false);
  r.engine.input().setKey(engine::Key::Q, true);
  r.seconds(5);
  EXPECT_FLOAT_EQ(r.drone.control->CameraPitch, 0);
  // Level, the camera looks along the drone's nose.
  EXPECT_GT(dot(r.drone.control->Cam->forward(), r.drone.drone->transform().forward()), 0.999f);
}

TEST(DroneFlight, CameraPositions) {
  DroneRace r(0);
  DroneOn(*r.level, r.drone.drone);
  r.frame();
  // Local to the drone: 0.24 ahead of its middle. The second view sits 0.6 above and 1.8 behind,
  // and ChangeCam1 brings back the first.
  EXPECT_EQ(r.drone.control->Cam->localPosition(), (Vec3{0, 0, 0.24f}));
  r.drone.control->ChangeCam2();
  EXPECT_EQ(r.drone.control->Cam->localPosition(), (Vec3{0, 0.6f, -1.8f}));
  r.drone.control->ChangeCam1();
  EXPECT_EQ(r.drone.control->Cam->localPosition(), (Vec3{0, 0, 0.24f}));
}

// A stick handle on its own with the drone's strengths, moved like the finger moves it.
struct Stick {
  store::MemoryStore store;
  engine::Engine engine{store};
  DroneCanvasC* canvas = nullptr;
  DroneControlC* control = nullptr;
  engine::UiRect* handle = nullptr;

  explicit Stick(bool right, int strength = 50) {
    // The builder captures the constructor's parameters by reference. That holds because
    // loadSceneNow runs it before the constructor returns, so this engine must not load a scene
    // again later.
    engine.setSceneBuilder([&](int, engine::Scene& s) {
      SceneObject& drone = s.create("Drone");
      control = &drone.addComponent<DroneControlC>();
      control->ForwardBackward = control->Tilt = control->FlyLeftRight = control->UpDown = strength;
      SceneObject& h = s.create("Handle");
      handle = &h.addComponent<engine::UiRect>();
      handle->position = {30, 40};  // its rest
      canvas = &h.addComponent<DroneCanvasC>();
      canvas->RL = right;
      canvas->Drone = &drone;
      return true;
    });
    engine.loadSceneNow(1);
    // One frame lets the components start with the handle at rest, since drags are measured from
    // there.
    engine.runFrame(1.0f / 60);
  }
  // Moves the handle by (dx, dy), y up, and reports the drag.
  void drag(float dx, float dy) {
    // The handle's y grows downwards, so dy is subtracted: up by 25 moves it from 40 to 15.
    handle->position = Vec2{30, 40} + Vec2{dx, -dy};
    engine.runFrame(1.0f / 60);
    canvas->Drag();
  }
};

// Any push off zero adds a fixed offset in its own direction: strength + 50 on the right stick,
// strength + 40 on the left. With strength 50, 1 to the right gives 101 or 91, and -2 on the left
// stick gives -92; with strength 10 the right stick turns 5 into 65. An axis that was not pushed
// stays at 0.
TEST(DroneSticks, ValuesJumpPastTheirOffsets) {
  struct Case {
    bool right;
    int strength;
    float dx, dy;
    float x, y;  // Rx, Ry or Lx, Ly
  } cases[] = {
      {true, 50, 0, 0, 0, 0},          {true, 50, 1, 0, 101, 0},
      {true, 50, -1, 0, -101, 0},      {true, 50, 0, 0.5f, 0, 100.5f},
      {true, 50, 30, -20, 130, -120},  {true, 10, 5, 5, 65, 65},
      {false, 50, 1, 0, 91, 0},        {false, 50, 0, -2, 0, -92},
      {false, 50, -40, 25, -130, 115}, {false, 0, 3, 3, 43, 43},
  };
  for (const Case& c : cases) {
    // A new stick for each case, so no value is left over from the one before.
    Stick s(c.right, c.strength);
    s.drag(c.dx, c.dy);
    float x = c.right ? s.canvas->Rx : s.canvas->Lx;
    float y = c.right ? s.canvas->Ry : s.canvas->Ly;
    EXPECT_FLOAT_EQ(x, c.x) << c.right << " " << c.dx << "," << c.dy;
    EXPECT_FLOAT_EQ(y, c.y) << c.right << " " << c.dx << "," << c.dy;
    // The other stick's values stay untouched.
    EXPECT_EQ(c.right ? s.canvas->Lx : s.canvas->Rx, 0);
  }
}

TEST(DroneSticks, LettingGoReturnsToRestAndZero) {
  for (bool right : {true, false}) {
    Stick s(right);
    // Both axes go positive, so leftovers could not cancel out in the sum below.
    s.drag(25, 25);
    s.canvas->endDrag();
    EXPECT_EQ(s.canvas->Rx + s.canvas->Ry + s.canvas->Lx + s.canvas->Ly, 0);
    // The rest position (30, 40) with y turned to point up.
    EXPECT_EQ(right ? s.canvas->RButton : s.canvas->LButton, (Vec2{30, -40}));
  }
}

}  // namespace
}  // namespace cs::test
