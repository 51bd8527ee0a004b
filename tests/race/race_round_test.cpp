// A whole round through the automation mode: time attack on the first map chosen in the garage,
// the AI driver at the wheel until the results, then back to the garage, which pays what the
// results showed, keeps the fuel left and raises the level that the run earned.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/game.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "profile/save_record.h"
#include "scenes/scene_catalog.h"

namespace cs::test {
namespace {

const char* const kRound = R"(
frames 2
field Menu.Coins
field Menu.Exp
field Menu.PlayerLevel
field Menu.Bitcoins
call Menu_Settings.SetLevelType 1
call Menu_Settings.SetMapNumber 0
set-pref float TimeSave 30
press garage.race
press level.0
press level.start
frames 2
field LevelManager.CurrentTrackNum
field LevelManager._Level_Type
autopilot on
seconds 40
expect-visible LevelManager.ResultsPanel true
text LevelManager.CoinsText
text LevelManager.ExpText
field LevelManager.CoinsPlus
field LevelManager.ExpPlus
field LevelManager.fuel
press Race.Results.Garage
frames 2
scene
field Menu.Coins
field Menu.Exp
field Menu.PlayerLevel
field Menu.Bitcoins
pref CarOil0
)";

TEST(RaceRound, TimeAttackWithTheAIDriverPaysWhatTheResultsShow) {
  log::setStderr(false);
  store::MemoryStore store;
  // One experience point short of the next level, and two extra garage slots.
  store.setString("SVbytes", svBytesOf(GarageSave{6000, 1, 149, 1, 6, {0}}));
  std::ostringstream out, err;
  int status = 0;
  {
    app::Game game(store, scenes::gameScenes());
    ASSERT_TRUE(game.start());
    app::ScriptRunner runner(game, out, err);
    status = runner.runText(kRound);
  }
  log::setStderr(true);
  ASSERT_EQ(status, 0) << out.str() << err.str();
  auto v = app::lastPrintedValues(out.str());
  EXPECT_EQ(v["LevelManager._Level_Type"], "1");
  EXPECT_EQ(v["LevelManager.CurrentTrackNum"], "0");
  int coinsPlus = std::stoi(v["LevelManager.CoinsPlus"]);
  int expPlus = std::stoi(v["LevelManager.ExpPlus"]);
  EXPECT_GT(expPlus, 0) << "the AI driver scored no drift";
  EXPECT_EQ(v["LevelManager.CoinsText"], "+$" + std::to_string(coinsPlus));
  EXPECT_EQ(v["LevelManager.ExpText"], "+" + std::to_string(expPlus) + " exp");
  EXPECT_EQ(v["scene"], "0");
  EXPECT_EQ(std::stoi(v["Menu.Coins"]), 6000 + coinsPlus);
  // The garage start raised the level once and paid its bitcoin.
  EXPECT_EQ(v["Menu.PlayerLevel"], "2");
  EXPECT_EQ(v["Menu.Bitcoins"], "2");
  // The level took its 150 points; the rest waits for the next one.
  EXPECT_EQ(std::stoi(v["Menu.Exp"]), 149 + expPlus - 150);
  float fuel = std::stof(v["LevelManager.fuel"]);
  EXPECT_LT(fuel, 100);
  EXPECT_NEAR(std::stof(v["CarOil0"]), fuel, 1e-3f);
  GarageSave after;
  std::string error;
  ASSERT_TRUE(readSvBytes(store.getString("SVbytes"), after, error)) << error;
  EXPECT_EQ(after.GarageSlots, 6);
}

// A long time attack on each course of a race scene: the AI driver waits out the start lights
// and goes round to the finish line. A course far from the origin made the car bounce and stick,
// and the driver took the held car for stuck and backed over the line behind it.
class EveryCourse : public ::testing::TestWithParam<int> {};

TEST_P(EveryCourse, TheAIDriverGoesRoundToTheFinish) {
  const int level = GetParam();
  for (int map = 0; map < 4; ++map) {
    log::setStderr(false);
    store::MemoryStore store;
    std::ostringstream out, err;
    int status = 0;
    {
      app::Game game(store, scenes::gameScenes());
      ASSERT_TRUE(game.start());
      app::ScriptRunner runner(game, out, err);
      status = runner.runText(
          "set-pref float TimeSave 140\n"
          "call Menu_Settings.SetLevelType 1\n"
          "call Menu_Settings.SetMapNumber " +
          std::to_string(map) + "\npress garage.race\npress level." + std::to_string(level) +
          "\npress level.start\n"
          "frames 2\nautopilot on\nseconds 130\n"
          "visible LevelManager.ResultsPanel\n"
          "field LevelManager.starttime\n"
          "field LevelManager.CurrentTrackNum\n"
          "scene\n");
    }
    log::setStderr(true);
    ASSERT_EQ(status, 0) << out.str() << err.str();
    auto v = app::lastPrintedValues(out.str());
    EXPECT_EQ(v["scene"], std::to_string(level + 1));
    EXPECT_EQ(v["LevelManager.CurrentTrackNum"], std::to_string(map));
    EXPECT_EQ(v["LevelManager.ResultsPanel"], "true") << "level " << level << " map " << map;
    // The clock stopped at the line, with time to spare and after a real lap.
    float left = std::stof(v["LevelManager.starttime"]);
    EXPECT_GT(left, 0) << "level " << level << " map " << map;
    EXPECT_LT(left, 100) << "level " << level << " map " << map;
  }
}

INSTANTIATE_TEST_SUITE_P(RaceRound, EveryCourse, ::testing::Range(0, 4));

}  // namespace
}  // namespace cs::test
