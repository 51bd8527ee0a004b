// Reward cases: the stored count, and what opening a case of each type pays out.

#include <climits>
#include <set>

#include "options_fixture.h"

namespace cs::test {
namespace {

// Fixture for the case tests. Its constructor installs a hook that seeds the case's random
// generator while the screens are set up, so each start() begins the same sequence of rewards. A
// test that needs other settings replaces the hook before it calls start().
class CaseTest : public OptionsTest {
 protected:
  CaseTest() {
    configureScreens = [](scenes::garage::OptionsScreens& s) { s.cases->random().seed(12345); };
  }
  // Adds one case of `type` and opens it; returns the coins it paid.
  int addAndOpen(Case::Type type) {
    cases().AddCase(type);
    // Read after the case is added and before it is opened, so the difference is the payout alone,
    // whatever the wallet held.
    int before = menu().wallet.coins();
    call("Case.OpenCase", {0.0});
    return menu().wallet.coins() - before;
  }
};

TEST_F(CaseTest, CountIsStoredAndContinuesAfterARestart) {
  // Must precede start(), because the admin operations are registered only when the garage is
  // built in developer mode.
  g.engine.app().setDevMode(true);
  start();
  for (int t : {0, 2, 3}) call("Case.AddAdminCase", {double(t)});
  EXPECT_EQ(g.store.getInt("CaseNum"), 3);
  EXPECT_EQ(cases().Cases.size(), 3u);
  // Type numbers just outside the valid range add nothing, neither to the list nor to the stored
  // count.
  for (int bad : {4, -1}) call("Case.AddAdminCase", {double(bad)});
  EXPECT_EQ(g.store.getInt("CaseNum"), 3);
  EXPECT_EQ(cases().Cases.size(), 3u);

  start();
  // Only the count survives a restart. The list of cases, and with it their types, starts empty,
  // and the next AddCase continues from 3 to 4.
  EXPECT_EQ(cases().CasesNum, 3);
  EXPECT_TRUE(cases().Cases.empty());
  EXPECT_EQ(text("Case.CaseNumText"), "3");
  call("Case.AddCase", {1.0});
  EXPECT_EQ(g.store.getInt("CaseNum"), 4);

  g.store.setInt("CaseNum", INT_MAX);  // an edited or damaged count holds, never wraps
  start();
  call("Case.AddCase", {1.0});
  EXPECT_EQ(g.store.getInt("CaseNum"), INT_MAX);
  EXPECT_EQ(text("Case.CaseNumText"), std::to_string(INT_MAX));
}

// The payout range of one case type; both ends are allowed amounts.
struct CoinCase {
  Case::Type type;
  int min, max;
};

TEST_F(CaseTest, CoinCasesPayWithinTheirRangeAndSave) {
  const CoinCase kinds[] = {{Case::Type::Free, Case::kFreeMin, Case::kFreeMax},
                            {Case::Type::Coins, Case::kCoinsMin, Case::kCoinsMax}};
  start();
  for (const auto& k : kinds) {
    SCOPED_TRACE(toString(k.type));
    std::set<int> paid;
    for (int i = 0; i < 10; ++i) {
      int coins = addAndOpen(k.type);
      EXPECT_GE(coins, k.min);
      EXPECT_LE(coins, k.max);
      EXPECT_EQ(cases().lastReward().coins, coins);
      EXPECT_EQ(text("Case.RewardText"), "+$" + std::to_string(coins));
      paid.insert(coins);
    }
    EXPECT_GT(paid.size(), 1u);  // it is random, not one fixed amount
    // Each round adds one case and opens it, so the count returns to 0. The default of -1 tells a
    // stored zero from a missing key.
    EXPECT_EQ(g.store.getInt("CaseNum", -1), 0);
    EXPECT_EQ(g.storedSave().Coins, menu().wallet.coins());  // saved at once
    EXPECT_EQ(text("Menu.CoinsText"), "$" + std::to_string(menu().wallet.coins()));
    EXPECT_TRUE(shown("Case.WheelCaseOBJ"));
  }
}

TEST_F(CaseTest, AllOrNothingPaysTheBigPrizeOrNothing) {
  start();
  int wins = 0, losses = 0;
  // The seed is fixed, so whether thirty openings give both outcomes is the same on every run and
  // not a matter of luck.
  for (int i = 0; i < 30; ++i) {
    int coins = addAndOpen(Case::Type::allornothing);
    if (coins == Case::kAllOrNothingPrize) {
      ++wins;
      EXPECT_EQ(text("Case.RewardText"), "+$" + std::to_string(Case::kAllOrNothingPrize));
    } else {
      EXPECT_EQ(coins, 0);
      EXPECT_EQ(text("Case.RewardText"), "NOTHING");
      ++losses;
    }
  }
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
  EXPECT_EQ(g.storedSave().Coins, menu().wallet.coins());
}

TEST_F(CaseTest, WheelCasesUnlockEachUnownedSetOnceThenPayCoins) {
  // The test garage has front sets 10 and 11 and rear sets 20 and 21; front 11 is owned.
  g.store.setInt("1BoughtWheel11", 1);
  start();
  std::set<std::string> unlocked;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(addAndOpen(Case::Type::Wheels), 0);
    const Case::Reward& r = cases().lastReward();
    // The key is the axle, 1 for front and 2 for rear, then the set's number: rear set 20 gives
    // "2BoughtWheel20".
    std::string key = std::to_string(r.wheelAxle) + "BoughtWheel" + std::to_string(r.wheelId);
    EXPECT_EQ(g.store.getInt(key), 1) << key;
    unlocked.insert(key);
  }
  // A set unlocked twice would leave fewer than three keys here.
  EXPECT_EQ(unlocked,
            (std::set<std::string>{"1BoughtWheel10", "2BoughtWheel20", "2BoughtWheel21"}));
  EXPECT_TRUE(menu().Wheel_Sets[0].Bought);
  EXPECT_TRUE(menu().Wheel_Sets1[0].Bought && menu().Wheel_Sets1[1].Bought);
  EXPECT_NE(text("Case.RewardText").find("WHEELS: Rim "), std::string::npos);

  // Everything owned: the case pays coins instead of nothing.
  EXPECT_EQ(addAndOpen(Case::Type::Wheels), Case::kWheelsOwnedCoins);
  // Axle 0 marks a reward without wheels.
  EXPECT_EQ(cases().lastReward().wheelAxle, 0);
}

TEST_F(CaseTest, OpeningNeedsACase) {
  start();
  int coins = menu().wallet.coins();
  // The whole stored profile is compared, so a refused opening is shown to write nothing at all,
  // not merely to pay no coins.
  const std::string stored = g.store.getString("SVbytes");
  call("Case.OpenCase", {3.0});
  EXPECT_EQ(menu().wallet.coins(), coins);
  EXPECT_FALSE(g.store.hasKey("CaseNum"));
  EXPECT_EQ(g.store.getString("SVbytes"), stored);
  EXPECT_FALSE(shown("Case.WheelCaseOBJ"));
  EXPECT_EQ(text("Case.RewardText"), "NO CASES");
  // The player is told why.
  EXPECT_TRUE(shown("Case.NoCasesText"));
  EXPECT_EQ(text("Case.NoCasesText"), Case::kNoCasesMessage);
}

TEST_F(CaseTest, CasesFromAnEarlierRunOpenAsThePatternType) {
  g.store.setInt("CaseNum", 2);
  // Replaces the fixture's hook, so the seed has to be set again here. The two stored cases have
  // no recorded type, and the type set on CaseClass decides what they pay.
  configureScreens = [](scenes::garage::OptionsScreens& s) {
    s.cases->random().seed(1);
    s.cases->CaseClass.Case_Type = Case::Type::Coins;
  };
  start();
  ASSERT_TRUE(press("cases.open"));
  ASSERT_TRUE(press("cases.openCase"));
  EXPECT_EQ(cases().lastReward().type, Case::Type::Coins);
  EXPECT_EQ(g.store.getInt("CaseNum"), 1);
  EXPECT_EQ(text("Case.CaseNumText"), "1");
  ASSERT_TRUE(press("cases.ok"));
  EXPECT_FALSE(shown("Case.WheelCaseOBJ"));
}

TEST_F(CaseTest, SameSeedSamePayout) {
  start();
  int first = addAndOpen(Case::Type::Coins);
  // The second start() seeds the generator again, so its first case repeats the first draw.
  start();
  EXPECT_EQ(addAndOpen(Case::Type::Coins), first);
}

}  // namespace
}  // namespace cs::test
