#pragma once
// The player's coins and bitcoins. The only writer of either balance: earning and spending
// saturate at the int range instead of wrapping, a spend that cannot be paid leaves the balance
// as it is and says so, and every change tells the listeners (the balance labels, the save
// check) once.

#include <cstdint>
#include <functional>
#include <vector>

namespace cs {

class Wallet {
 public:
  using Listener = std::function<void()>;

  Wallet() = default;
  Wallet(int coins, int bitcoins) : coins_(coins), bitcoins_(bitcoins) {}

  int coins() const { return coins_; }
  int bitcoins() const { return bitcoins_; }
  bool canPay(int64_t price) const { return int64_t(coins_) >= price; }

  // Starting values (a loaded profile, a test): taken as they are.
  void setCoins(int coins);
  void setBitcoins(int bitcoins);
  // Adds `amount` (either sign) and saturates at the int range; below zero is kept.
  void earnCoins(int64_t amount);
  void earnBitcoins(int64_t amount);
  // Takes `price` when the balance covers it; false, a log line and no change otherwise.
  bool spendCoins(int64_t price);
  bool spendBitcoins(int64_t price);

  // Called after every change of either balance; the id removes it again.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  void changed();

  int coins_ = 0;
  int bitcoins_ = 0;
  struct Entry {
    int id;
    Listener call;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

// a + b, held to the int range.
int saturatedSum(int a, int64_t b);

}  // namespace cs
