#pragma once
// The number formats the screens use.

#include <string>

namespace cs::fmt {

// No decimals: 12.5 -> "12", 13.5 -> "14" (a half goes to the even neighbour), -0.4 -> "0".
std::string noDecimals(double v);
// General format: at most 7 significant digits, no trailing zeros ("0.1", "6000", "1.234568E+07").
std::string general(double v);
// Exactly three decimals: 1.5 -> "1.500".
std::string threeDecimals(double v);
// Exactly `digits` decimals.
std::string fixed(double v, int digits);

}  // namespace cs::fmt
