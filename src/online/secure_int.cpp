/*
 * Stores an integer as the sum of the value and a random mask, and subtracts the mask on reading.
 * Arithmetic unmasks both operands and masks the result afresh.
 */
#include "online/secure_int.h"

#include <random>

namespace cs {
namespace {

int32_t freshMask() {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(-1000, 999)(engine);
}

// Two's-complement wrap, as the masked value may pass the ends of the range.
int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

SecureInt masked(int32_t plain) {
  return SecureInt(plain);
}

}  // namespace

// offest must stay declared before value, because members initialise in declaration order and
// value is computed from it. For 5 with mask -300, value holds -295.
SecureInt::SecureInt(int32_t v) : offest(freshMask()), value(wrapAdd(v, offest)) {}

int32_t SecureInt::GetValue() const {
  return wrapSub(value, offest);
}

std::string SecureInt::ToString() const {
  return std::to_string(GetValue());
}

SecureInt operator+(const SecureInt& a, const SecureInt& b) {
  return masked(wrapAdd(a.GetValue(), b.GetValue()));
}

SecureInt operator-(const SecureInt& a, const SecureInt& b) {
  return masked(wrapSub(a.GetValue(), b.GetValue()));
}

}  // namespace cs
