#pragma once
// The panel that says a purchase cannot be made, with the reason in words the player can act on.

#include <string>

namespace cs {
struct MenuGUI;

namespace refusal {

std::string tooFewCoins(long long price, int coins);
std::string tooFewBitcoins(long long price, int bitcoins);
inline constexpr const char* kNoFreeSlot =
    "Every garage slot is taken.\nSell a car to make room for another.";
inline constexpr const char* kOwnedAlready = "You own this already.";
inline constexpr const char* kNothingChanged =
    "The car already wears this.\nPick another to buy a change.";

// Writes the reason on the panel and shows it.
void show(MenuGUI& gui, const std::string& why);

}  // namespace refusal
}  // namespace cs
