#pragma once
// An integer kept in memory only in masked form, so a memory scanner does not find the plain
// value of a server's login code next to the reply text.

#include <cstdint>
#include <string>

namespace cs {

class SecureInt {
 public:
  SecureInt() : SecureInt(0) {}
  explicit SecureInt(int32_t v);

  int32_t GetValue() const;
  std::string ToString() const;

  friend SecureInt operator+(const SecureInt& a, const SecureInt& b);
  friend SecureInt operator-(const SecureInt& a, const SecureInt& b);

  int32_t offest = 0;  // the mask, from -1000 up to but not including 1000
  int32_t value = 0;   // the masked value
};

}  // namespace cs
