/*
 * Checks that a wallet keeps two separate balances, coins and bitcoins, which clamp at the ends of
 * the int range, and that a refused spend changes no balance and calls no listener. One table
 * drives both currencies through a set and then an earn or a spend, so the two must obey the same
 * rules. The last test uses the wallet inside the garage menu, where the labels must show the new
 * balances.
 */
#include "profile/wallet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "garage_fixture.h"
#include "platform/core/log.h"

namespace cs::test {
namespace {

struct Change {
  const char* what;
  int start;
  // 64 bits wide, so that an amount beyond any int, such as 1 << 40, reaches the wallet whole.
  int64_t amount;  // earned when positive or zero; spent when `spend`
  bool spend;
  bool paid;
  int after;
};

TEST(Wallet, EarningAndSpendingSaturateAndAShortSpendChangesNothing) {
  const Change cases[] = {
      {"plain earn", 100, 50, false, true, 150},
      {"earn past the top", INT_MAX - 10, 5000, false, true, INT_MAX},
      {"huge earn", 5, int64_t(1) << 40, false, true, INT_MAX},
      {"adjust below zero", 100, -250, false, true, -150},
      {"adjust past the bottom", INT_MIN + 5, -100, false, true, INT_MIN},
      {"exact spend", 300, 300, true, true, 0},
      {"short spend", 299, 300, true, false, 299},
      {"negative spend", 10, -5, true, false, 10},
      {"spend from debt", -5, 1, true, false, -5},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool bitcoins : {false, true}) {
      Wallet w;
      int calls = 0;
      w.addListener([&calls] { ++calls; });
      if (bitcoins) {
        w.setBitcoins(c.start);
      } else {
        w.setCoins(c.start);
      }
      // The count restarts here so that a call made by the setter above is not taken for one made
      // by the operation under test.
      calls = 0;
      bool paid = true;
      if (c.spend) {
        paid = bitcoins ? w.spendBitcoins(c.amount) : w.spendCoins(c.amount);
      } else if (bitcoins) {
        w.earnBitcoins(c.amount);
      } else {
        w.earnCoins(c.amount);
      }
      EXPECT_EQ(paid, c.paid);
      EXPECT_EQ(bitcoins ? w.bitcoins() : w.coins(), c.after);
      EXPECT_EQ(bitcoins ? w.coins() : w.bitcoins(), 0) << "the other balance is untouched";
      EXPECT_EQ(calls, c.paid ? 1 : 0) << "listeners hear of each change, and only of changes";
    }
  }
}

TEST(Wallet, ARemovedListenerHearsNothingMore) {
  Wallet w;
  int first = 0, second = 0;
  int id = w.addListener([&first] { ++first; });
  w.addListener([&second] { ++second; });
  w.earnCoins(1);
  w.removeListener(id);
  w.earnCoins(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

// The operation a new player finds first: the balance must not wrap, and the label follows.
TEST(Wallet, TheGarageBalanceAndItsLabelFollowEveryChange) {
  GarageFixture g;
  Menu& m = g.start();
  ASSERT_EQ(m.wallet.coins(), 6000);
  // 6000 + INT_MAX does not fit in an int, so the balance has to stop at the top.
  m.PlusCoins(INT_MAX);
  EXPECT_EQ(m.wallet.coins(), INT_MAX);
  EXPECT_EQ(g.text(m.CoinsText), "$2147483647");
  m.wallet.earnBitcoins(4);
  EXPECT_EQ(g.text(m.BitcoinsText), "5");
  log::Capture logs;
  // One more than the balance of 5: refused whole, with a log line, and the label keeps its text.
  EXPECT_FALSE(m.wallet.spendBitcoins(6));
  EXPECT_TRUE(logs.contains("cannot be paid"));
  EXPECT_EQ(g.text(m.BitcoinsText), "5");
}

}  // namespace
}  // namespace cs::test
