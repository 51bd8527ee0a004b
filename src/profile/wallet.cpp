/*
 * Keeps the coin and bitcoin balances and tells listeners after each write to them. Earning and
 * spending go through saturatedSum, so a balance stops at the 32-bit limits instead of wrapping;
 * the setters store their value as given. A refused payment changes nothing and notifies nobody.
 */
#include "profile/wallet.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"

namespace cs {

int saturatedSum(int a, int64_t b) {
  // b is clamped first so the 64-bit sum itself cannot overflow.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Adding the largest int64_t to 2000000000 uses a step of 4294967294, and the sum is then cut to
  // 2147483647.
  int64_t step = std::clamp<int64_t>(b, 2 * lo, 2 * hi);
  return int(std::clamp<int64_t>(int64_t(a) + step, lo, hi));
}

void Wallet::setCoins(int coins) {
  coins_ = coins;
  changed();
}

void Wallet::setBitcoins(int bitcoins) {
  bitcoins_ = bitcoins;
  changed();
}

void Wallet::earnCoins(int64_t amount) {
  coins_ = saturatedSum(coins_, amount);
  changed();
}

void Wallet::earnBitcoins(int64_t amount) {
  bitcoins_ = saturatedSum(bitcoins_, amount);
  changed();
}

bool Wallet::spendCoins(int64_t price) {
  if (price < 0 || !canPay(price)) {
    log::info("Wallet: ", price, " coins cannot be paid from ", coins_);
    return false;
  }
  coins_ = saturatedSum(coins_, -price);
  changed();
  return true;
}

bool Wallet::spendBitcoins(int64_t price) {
  // A negative price is refused because subtracting it would add to the balance; a price equal to
  // the balance passes and leaves 0.
  if (price < 0 || int64_t(bitcoins_) < price) {
    log::info("Wallet: ", price, " bitcoins cannot be paid from ", bitcoins_);
    return false;
  }
  bitcoins_ = saturatedSum(bitcoins_, -price);
  changed();
  return true;
}

int Wallet::addListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void Wallet::removeListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Wallet::changed() {
  // Listeners run before the changing call returns and after the balance is written, so they see
  // the new amount.
  for (const Entry& e : listeners_) {
    if (e.call) e.call();
  }
}

}  // namespace cs
