#pragma once
// Passwords held by the server are overwritten as soon as they have been used.

#include <sodium.h>

#include <string>

namespace cs::server {

inline void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

// A password copied out of a request, wiped when it goes out of scope.
class Secret {
 public:
  explicit Secret(std::string value) : value_(std::move(value)) {}
  ~Secret() { wipe(value_); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  const std::string& get() const { return value_; }

 private:
  std::string value_;
};

}  // namespace cs::server
