// A tuning session through the automation mode on the game's own garage: a spoiler, front
// wheels, a body colour and a camber bought and fitted on slot 0, the garage started again, and a
// second slot holding the same catalog car.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/game.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

// Plays scripted tuning sessions on the real game scenes and checks both the values the scripts
// print and the keys they leave in the store. Each run builds a new game over a store owned by the
// test, so a look can pass from one run to the next only through stored entries. The first test
// needs its three runs in order: tune slot 0, reload it, then add a second slot with the same
// catalog car. The second stays within one run and follows the wheel counter between axles.
struct ScriptRun {
  int status;
  std::map<std::string, std::string> values;
  std::string errors;
};

// The caller keeps ownership of the store, which outlives the game made here. The returned errors
// also hold the normal output, so a failed run can show how far it got.
ScriptRun runScript(store::PreferenceStore& store, const std::string& script) {
  app::Game game(store, scenes::gameScenes());
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has to return a ScriptRun.
  EXPECT_TRUE(game.start());
  std::ostringstream out, err;
  app::ScriptRunner runner(game, out, err);
  int status = runner.runText(script);
  return {status, app::lastPrintedValues(out.str()), err.str() + out.str()};
}

// Slot 0 holds catalog car 0 on a fresh profile.
const char* const kTune = R"(
frames 1
call Menu.PlusCoins 100000
press Menu.menuGUI.customizeVehicle
press tuning.tab.spoiler
press tuning.spoiler.next
expect-visible tuning.spoiler.buy true
expect-visible tuning.spoiler.fit false
press tuning.spoiler.buy
expect-visible tuning.spoiler.buy false
press tuning.tab.wheels
press tuning.wheels.FRONT
press tuning.wheels.next
press tuning.wheels.buy
press tuning.tab.paint
press paint.swatch.3
press paint.buy
press tuning.tab.stance
slide stance.frontCamber 5
press stance.save
press tuning.back
field Menu.Coins
call Menu.SaveAll
)";

// Checks the reloaded look twice, as tuning fields and as scene objects: the chosen piece must be
// visible and the stock piece hidden.
const char* const kSlot0 = R"(
frames 1
field Menu.tuning.spoiler
field Menu.tuning.frontWheels
field Menu.tuning.bodyColor
field Menu.tuning.frontCamber
expect-visible Menu.vehicleSetting[0].Spoiler[1] true
expect-visible Menu.vehicleSetting[0].Spoiler[0] false
expect-visible Menu.Wheel_Sets[1].FrontWheelSet true
expect-visible Menu.Wheel_Sets[0].FrontWheelSet false
expect Menu.menuGUI.SpoilerName Lip
)";

// Both slots use the same vehicleSetting[0] object, so changing slots has to switch its parts
// over. Going forward must show the stock spoiler and rims, and going back must bring the tuned
// ones on again.
const char* const kSecondSlot = R"(
frames 1
press garage.shop
expect Menu.menuGUI.VehicleName Hoshi Kaze
press shop.buy
press shop.bought.stay
press shop.back
press garage.nextCar
field Menu.currentCar
field Menu.tuning.spoiler
field Menu.tuning.frontWheels
field Menu.tuning.bodyColor
expect-visible Menu.vehicleSetting[0].Spoiler[1] false
expect-visible Menu.vehicleSetting[0].Spoiler[0] true
expect-visible Menu.Wheel_Sets[0].FrontWheelSet true
expect-visible Menu.Wheel_Sets[1].FrontWheelSet false
press garage.prevCar
expect-visible Menu.vehicleSetting[0].Spoiler[1] true
expect-visible Menu.Wheel_Sets[1].FrontWheelSet true
)";

TEST(TuningSession, ThePlayersLookComesBackAndStaysWithItsSlot) {
  store::MemoryStore store;
  log::setStderr(false);
  ScriptRun tune = runScript(store, kTune);
  // Later checks build on this run, so a failed script ends the test here. The purchases total
  // 5500, and 6000 + 100000 - 5500 gives the 100500 expected below.
  ASSERT_EQ(tune.status, 0) << tune.errors;
  // Lip 1500, front rim 3000, paint 1000.
  EXPECT_EQ(tune.values["Menu.Coins"], "100500");
  EXPECT_EQ(store.getInt("0CurrentsTunInts0"), 1);
  EXPECT_EQ(store.getInt("0_BoughtSpoiler1"), 1);
  EXPECT_EQ(store.getInt("1CurrentWheels0"), 1);
  EXPECT_FLOAT_EQ(store.getFloat("_FrontCamber0"), 5);

  ScriptRun slot0 = runScript(store, kSlot0);
  ASSERT_EQ(slot0.status, 0) << slot0.errors;
  EXPECT_EQ(slot0.values["Menu.tuning.spoiler"], "1");
  EXPECT_EQ(slot0.values["Menu.tuning.frontWheels"], "1");
  EXPECT_EQ(slot0.values["Menu.tuning.bodyColor"], "0.85 0.1 0.08 1");  // swatch 3
  EXPECT_EQ(slot0.values["Menu.tuning.frontCamber"], "5");

  ScriptRun second = runScript(store, kSecondSlot);
  log::setStderr(true);
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(store.getInt("1BoughtCar"), 0);  // the same catalog car
  EXPECT_EQ(second.values["Menu.currentCar"], "1");
  EXPECT_EQ(second.values["Menu.tuning.spoiler"], "0");
  EXPECT_EQ(second.values["Menu.tuning.frontWheels"], "0");
  EXPECT_EQ(second.values["Menu.tuning.bodyColor"], "1 1 1 1");
  // The slot number ends the key of the fitted piece but begins the key of the bought spoiler, so
  // the two checks put it in different places.
  EXPECT_EQ(store.getInt("0CurrentsTunInts1"), 0);
  EXPECT_FALSE(store.hasKey("1_BoughtSpoiler1"));
}

// The page's counter names the set of the axle on screen: switching axles must not leave the
// other axle's place behind.
TEST(TuningSession, TheWheelCounterFollowsTheAxle) {
  store::MemoryStore store;
  log::setStderr(false);
  // Two steps from the first front set reach "3 / 7", and buying keeps it there. The rear axle
  // still stands on its free first set, and stepping it must not move the front's place.
  ScriptRun run = runScript(store, R"(
frames 1
call Menu.PlusCoins 100000
press Menu.menuGUI.customizeVehicle
press tuning.tab.wheels
press tuning.wheels.next
press tuning.wheels.next
press tuning.wheels.buy
expect tuning.wheels.counter "3 / 7"
press tuning.wheels.REAR
expect tuning.wheels.counter "1 / 7"
expect Menu.menuGUI.WheelPrice $0
press tuning.wheels.next
press tuning.wheels.FRONT
expect tuning.wheels.counter "3 / 7"
)");
  log::setStderr(true);
  EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
}  // namespace cs::test
