// A whole garage visit through the automation mode: a fresh profile, a car bought and stepped
// to, the game sent to the background, then the garage started again from the store.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/game.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "garage_fixture.h"
#include "platform/core/log.h"

namespace cs::test {
namespace {

// What one script run leaves behind: its exit status, the last value printed under each name, and
// the error text used in failure messages.
struct Run {
  int status;
  std::map<std::string, std::string> values;
  std::string errors;
};

Run runScript(store::PreferenceStore& store, const scenes::SceneCatalog& scenes,
              const std::string& script) {
  // The game lives for this call alone, so a second run on the same store acts as a restart:
  // whatever it knows of the first visit came through the store.
  app::Game game(store, scenes);
  EXPECT_TRUE(game.start());
  std::ostringstream out, err;
  app::ScriptRunner runner(game, out, err);
  int status = runner.runText(script);
  return {status, app::lastPrintedValues(out.str()), err.str()};
}

// Buys the shop car one step past the first, returns to the garage and steps to the new slot. The
// record and coins are read after the pause, so they show what was stored then.
const char* const kVisit = R"(
frames 1
expect Menu.CoinsText $6000
expect Menu.PlayerLevelText[0] 1
expect Menu.BitcoinsText 1
expect Menu.ExpText 0/150exp
expect Menu.menuGUI.FreeSlots 1/4
call Menu.PlusCoins 100000
call Menu.BackCar 1
call Menu.NextVehicle 1
field Menu.currentVehicleNumber
call Menu.BuyCar
expect Menu.menuGUI.FreeSlots 2/4
call Menu.BackCar 0
call Menu.NextPlayerCar 1
field Menu.currentCar
pause
pref SVbytes
pref CurrentCar
field Menu.Coins
resume
)";

// Values fixed in advance use expect; those that depend on the purchase are printed with field and
// compared by the caller.
const char* const kReturn = R"(
frames 1
field Menu.Coins
field Menu.Bitcoins
field Menu.PlayerLevel
field Menu.PlayerCarsNum
field Menu.currentCar
expect Menu.menuGUI.FreeSlots 2/4
expect Menu.PlayerLevelText[0] 1
expect Menu.ExpText 0/150exp
)";

void visitAndReturn(const scenes::SceneCatalog& scenes) {
  store::MemoryStore store;
  log::setStderr(false);
  Run visit = runScript(store, scenes, kVisit);
  ASSERT_EQ(visit.status, 0) << visit.errors;
  EXPECT_EQ(visit.values["Menu.currentCar"], "1");
  EXPECT_EQ(visit.values["CurrentCar"], "1");
  // The number comes from the script's output because it depends on the catalog in use.
  const int bought = std::stoi(visit.values["Menu.currentVehicleNumber"]);
  const int coins = std::stoi(visit.values["Menu.Coins"]);

  // What the pause stored decodes to the garage's record.
  GarageSave saved;
  std::string error;
  ASSERT_TRUE(readSvBytes(store.getString("SVbytes"), saved, error)) << error;
  // Encoding the decoded record again must give the same text, so nothing was lost in reading it.
  EXPECT_EQ(svBytesOf(saved), visit.values["SVbytes"]);
  EXPECT_EQ(codec::toJson(saved), codec::toJson(GarageSave{coins, 1, 0, 1, 4, {0, bought}}));
  // The visit starts with 6000 and adds 100000, so a total below 106000 shows that the car was
  // paid for.
  EXPECT_LT(coins, 106000);

  Run back = runScript(store, scenes, kReturn);
  log::setStderr(true);
  ASSERT_EQ(back.status, 0) << back.errors;
  EXPECT_EQ(back.values["Menu.Coins"], std::to_string(coins));
  EXPECT_EQ(back.values["Menu.Bitcoins"], "1");
  EXPECT_EQ(back.values["Menu.PlayerLevel"], "1");
  EXPECT_EQ(back.values["Menu.PlayerCarsNum"], "2");
  EXPECT_EQ(back.values["Menu.currentCar"], "1");
  // Slot 1's ownership key holds the catalog number of the bought car.
  EXPECT_EQ(store.getInt("1BoughtCar"), bought);
}

TEST(GarageVisit, BalancesCarsAndSelectionComeBackFromTheStore) {
  scenes::SceneCatalog scenes;
  scenes.add(scenes::kGarageScene, [](engine::Scene& s) { buildTestGarage(s); });
  visitAndReturn(scenes);
}

// Repeats the visit on the game's own scenes, so the script's expectations must hold for both
// garages.
TEST(GarageVisit, TheGamesOwnGarage) {
  scenes::SceneCatalog scenes = scenes::gameScenes();
  visitAndReturn(scenes);
}

}  // namespace
}  // namespace cs::test
