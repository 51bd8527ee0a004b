// The race's adverts as a player meets them, through the automation mode and the house adverts:
// a time attack driven to its results, the doubling advert skipped, watched and watched again,
// then the plain advert that races again with the run stored.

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

// A multimap keeps equal keys in insertion order, so repeated readings of one name can be told
// apart by their index.
std::vector<std::string> all(const std::multimap<std::string, std::string>& v,
                             const std::string& name) {
  std::vector<std::string> out;
  auto [from, to] = v.equal_range(name);
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  return out;
}

// CoinsPlus is printed five times, and the test reads it by position: at the results, after the
// skipped advert, after the watched one, after the second watched one, and in the new race. Adding
// or moving a reading shifts those indexes. The fuel is printed just before the retry, to be
// compared with the stored CarOil0.
const char* const kRound = R"(
frames 2
call Menu_Settings.SetLevelType 1
call Menu_Settings.SetMapNumber 0
set-pref float TimeSave 20
press garage.race
press level.0
press level.start
frames 2
autopilot on
seconds 30
autopilot off
expect-visible LevelManager.ResultsPanel true
field LevelManager.CoinsPlus
# Skipped: no doubling.
press Race.Results.DoubleCoins
seconds 2.5
press HouseAd.SkipButton
frames 2
field LevelManager.CoinsPlus
# Watched to the end: doubled, once.
press Race.Results.DoubleCoins
expect-visible HouseAd.Panel true
seconds 6
field LevelManager.CoinsPlus
field LevelManager.CoinsMultiply
text LevelManager.CoinsText
press Race.Results.DoubleCoins
seconds 6
field LevelManager.CoinsPlus
field LevelManager.fuel
# The plain advert, skipped, still races again.
press Race.Results.AdRetry
seconds 2.5
press HouseAd.SkipButton
frames 2
scene
visible LevelManager.ResultsPanel
field LevelManager.CoinsPlus
pref CarOil0
)";

TEST(RaceAdvertsRound, DoubledOnceThenRacedAgainWithTheRunStored) {
  log::setStderr(false);
  store::MemoryStore store;
  store.setString("SVbytes", svBytesOf(GarageSave{6000, 1, 0, 1, 4, {0}}));
  std::ostringstream out, err;
  int status = 0;
  {
    // The inner block ends the game before its output and the store are examined; the store is
    // declared outside because it must outlive the game.
    app::Game game(store, scenes::gameScenes());
    ASSERT_TRUE(game.start());
    app::ScriptRunner runner(game, out, err);
    status = runner.runText(kRound);
  }
  log::setStderr(true);
  ASSERT_EQ(status, 0) << out.str() << err.str();
  auto v = app::printedValues(out.str());
  std::vector<std::string> coinsPlus = all(v, "LevelManager.CoinsPlus");
  // Guards the indexes 0 to 4 used below.
  ASSERT_EQ(coinsPlus.size(), 5u) << out.str();
  const int earned = std::stoi(coinsPlus[0]);
  // With nothing earned, doubled and undoubled would both be 0 and the checks below would prove
  // nothing.
  ASSERT_GT(earned, 0) << "the run paid nothing to double";
  EXPECT_EQ(std::stoi(coinsPlus[1]), earned) << "a skipped advert pays nothing";
  EXPECT_EQ(std::stoi(coinsPlus[2]), 2 * earned);
  EXPECT_EQ(v.find("LevelManager.CoinsMultiply")->second, "2");
  EXPECT_EQ(v.find("LevelManager.CoinsText")->second, "+$" + std::to_string(2 * earned));
  EXPECT_EQ(std::stoi(coinsPlus[3]), 2 * earned) << "a second advert does not double again";

  EXPECT_EQ(v.find("scene")->second, "1");
  // The script touches this panel twice; the last entry is the one from after the retry.
  EXPECT_EQ(all(v, "LevelManager.ResultsPanel").back(), "false") << "the race starts afresh";
  EXPECT_EQ(coinsPlus[4], "0") << "a new run of the same race";
  GarageSave after;
  std::string error;
  ASSERT_TRUE(readSvBytes(store.getString("SVbytes"), after, error)) << error;
  // The seeded 6000 plus the doubled pay: a run worth 300 would leave 6600.
  EXPECT_EQ(after.Coins, 6000 + 2 * earned) << "stored as RACE AGAIN stores it";
  // Both values went through printed text, so they are compared with a tolerance.
  EXPECT_NEAR(std::stof(v.find("CarOil0")->second), std::stof(v.find("LevelManager.fuel")->second),
              1e-3f);
}

}  // namespace
}  // namespace cs::test
