// The car at the start line, on the game's own way there (the garage, the level list, the
// grid): whatever car and suspension the garage fitted, it stands still on its springs through
// the start lights, and again after a restart from the pause menu, a reset back onto the road
// and beside the tandem's AI car.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

// A fresh profile owns catalog car 0; the shop lists the others after it, the suspension page
// the sets after stock (Sport, Coilover, Air Ride).
std::string garageScript(int car, int suspension, bool tandem, int level = 0) {
  std::string s = "frames 1\ncall Menu.PlusCoins 1000000\n";
  if (car > 0) {
    s += "press garage.shop\n";
    for (int i = 0; i < car; ++i) s += "press shop.next\n";
    s += "press shop.buy\npress shop.bought.stay\npress shop.back\npress garage.nextCar\n";
  }
  if (suspension > 0) {
    s += "press Menu.menuGUI.customizeVehicle\npress tuning.tab.suspension\n";
    for (int i = 0; i < suspension; ++i) s += "press tuning.suspension.next\n";
    s += "press tuning.suspension.buy\npress tuning.back\n";
  }
  s += "press garage.race\n";
  if (tandem) s += "press setup.open\npress setup.mode.3\npress setup.close\n";
  // The level is built at the end of the frame that starts it.
  return s + "press level." + std::to_string(level) + "\npress level.start\nframes 1\n";
}

constexpr int kLightsFrames = 140;  // the start lights last about two and a half seconds

// Prints `car`'s speed, wheels on the road and height after each of `frames` frames.
std::string sample(const std::string& car, int frames) {
  std::string s;
  for (int i = 0; i < frames; ++i)
    s += "frames 1\nfield " + car + ".speedKmh\nfield " + car + ".wheelsOnGround\nfield " + car +
         ".height\n";
  return s;
}

std::vector<float> printed(const std::string& out, const std::string& key) {
  std::vector<float> values;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) values.push_back(std::stof(line.substr(key.size() + 1)));
  return values;
}

// What a car did over the samples from `from` on, `count` of them.
struct Watch {
  float topSpeed = 0;      // km/h
  float rise = 0;          // m, the highest over where it stood at the first sample
  int airborneFrames = 0;  // samples with a wheel off the road
  float first = 0, last = 0;
};

Watch watch(const std::string& out, const std::string& car, size_t from, size_t count) {
  std::vector<float> speed = printed(out, car + ".speedKmh");
  std::vector<float> wheels = printed(out, car + ".wheelsOnGround");
  std::vector<float> height = printed(out, car + ".height");
  Watch w;
  if (height.size() < from + count || speed.size() != height.size() ||
      wheels.size() != height.size()) {
    ADD_FAILURE() << "only " << height.size() << " samples of " << car;
    return w;
  }
  w.first = height[from];
  w.last = height[from + count - 1];
  for (size_t i = from; i < from + count; ++i) {
    w.topSpeed = std::max(w.topSpeed, speed[i]);
    w.rise = std::max(w.rise, height[i] - w.first);
    w.airborneFrames += wheels[i] < 4 ? 1 : 0;
  }
  return w;
}

// No creep, no hop off the springs, no drop onto them, no wheel ever off the road.
void expectSettled(const Watch& w, const std::string& what) {
  EXPECT_LT(w.topSpeed, 0.05f) << what;
  EXPECT_LT(w.rise, 0.01f) << what;
  EXPECT_EQ(w.airborneFrames, 0) << what;
}

struct StartLine : ::testing::Test {
  void SetUp() override { log::setStderr(false); }
  void TearDown() override { log::setStderr(true); }

  std::string play(const std::string& script) {
    store::MemoryStore store;
    app::Game game(store, scenes::gameScenes());
    EXPECT_TRUE(game.start());
    std::ostringstream out, err;
    app::ScriptRunner runner(game, out, err);
    EXPECT_EQ(runner.runText(script), 0) << out.str() << err.str();
    return out.str();
  }
};

TEST_F(StartLine, EveryCarAndSuspensionStandsStillThroughTheLights) {
  struct Case {
    int car, suspension, level;
  };
  // Stock and the lowest set on the first car, the middle sets on two others; each on another
  // level's grid.
  const Case cases[] = {{0, 0, 0}, {0, 3, 1}, {3, 1, 2}, {5, 2, 3}};
  for (const Case& c : cases) {
    const std::string what = "car " + std::to_string(c.car) + " suspension " +
                             std::to_string(c.suspension) + " level " + std::to_string(c.level);
    SCOPED_TRACE(what);
    std::string out = play(garageScript(c.car, c.suspension, false, c.level) +
                           sample("PlayerCar", kLightsFrames));
    expectSettled(watch(out, "PlayerCar", 0, kLightsFrames), what);
  }
}

// A restart from the pause menu builds the grid again: the new car stands as still as the
// first. A reset mid-race puts the car back at the spot, stopped and on its wheels.
TEST_F(StartLine, ARestartAndAResetPutTheCarDownAtRest) {
  const int kReset = 60;
  std::string out = play(garageScript(0, 0, false) +
                         "frames 30\npress Race.PauseButton\npress Race.PauseMenu.Restart\n"
                         "frames 1\n" +
                         sample("PlayerCar", kLightsFrames) +
                         "frames 60\ndrive 1 0 0\nseconds 3\ndrive 0 0 0\n"
                         "field PlayerCar.speedKmh\nfield PlayerCar.wheelsOnGround\n"
                         "field PlayerCar.height\npress Race.RespawnButton\n" +
                         sample("PlayerCar", kReset));
  expectSettled(watch(out, "PlayerCar", 0, kLightsFrames), "after the restart");
  std::vector<float> speed = printed(out, "PlayerCar.speedKmh");
  ASSERT_EQ(speed.size(), size_t(kLightsFrames + 1 + kReset));
  EXPECT_GT(speed[kLightsFrames], 30) << "driving when the reset was pressed";
  Watch grid = watch(out, "PlayerCar", 0, kLightsFrames);
  Watch reset = watch(out, "PlayerCar", kLightsFrames + 1, kReset);
  expectSettled(reset, "after the reset");
  EXPECT_NEAR(reset.last, grid.last, 0.01f) << "at the grid's ride height";
}

// The tandem's AI car, put down ahead of the player on the grid, stands as still.
TEST_F(StartLine, TheTandemCarStandsStillOnTheGrid) {
  std::string out =
      play(garageScript(0, 0, true) + "frames 1\n" + sample("TandemCar", kLightsFrames - 2));
  expectSettled(watch(out, "TandemCar", 0, kLightsFrames - 2), "the AI car");
}

}  // namespace
}  // namespace cs::test
