#include "platform/core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cs::fmt {
namespace {

// printf rounds exact halves to even under the default rounding mode; "-0" becomes "0".
std::string printfFixed(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  digits = digits < 0 ? 0 : (digits > 400 ? 400 : digits);
  // Sized for the number: 1e300 has 301 digits before the point.
  std::string s(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", digits, v)), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.*f", digits, v);
  bool allZero = true;
  for (char c : s) {
    if (c != '-' && c != '0' && c != '.') allZero = false;
  }
  if (allZero && !s.empty() && s[0] == '-') s.erase(0, 1);
  return s;
}

}  // namespace

std::string noDecimals(double v) {
  return printfFixed(v, 0);
}
std::string threeDecimals(double v) {
  return printfFixed(v, 3);
}
std::string fixed(double v, int digits) {
  return printfFixed(v, digits);
}

std::string general(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", v);
  std::string s = buf;
  // Split off an exponent, strip trailing zeros of the mantissa.
  std::string exp;
  auto e = s.find('E');
  if (e != std::string::npos) {
    exp = s.substr(e);
    s = s.substr(0, e);
  }
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (!exp.empty()) {
    // "E+07" as the screens write it: sign and at least two digits.
    char sign = exp[1];
    int n = std::atoi(exp.c_str() + 2);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", sign, n);
    exp = eb;
  }
  return s + exp;
}

}  // namespace cs::fmt
