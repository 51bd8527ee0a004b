#pragma once
// What every shop page works on: the garage controller, the store, the selected owned car and
// its garage slot N (the number in every per-car key).

#include <optional>
#include <string>

#include "profile/catalog.h"

namespace cs {
class Menu;
namespace store {
class PreferenceStore;
}
}  // namespace cs

namespace cs::tuning {

struct ShopContext {
  Menu& menu;
  store::PreferenceStore& store;
  VehicleSetting& car;
  int N;
};

// Nothing when the garage has no owned car to tune.
std::optional<ShopContext> shopOf(Menu& menu);

// Pays `price` from the wallet when the balance covers it (the wallet refreshes the label).
// False (and the balance untouched) otherwise.
bool pay(Menu& menu, int price);
// The panel that says a purchase cannot be made, and why (see profile/refusal.h).
void refusePurchase(Menu& menu, const std::string& why);
// Refused for the balance: the price against what the wallet holds.
void refuseCoins(Menu& menu, long long price);

}  // namespace cs::tuning
