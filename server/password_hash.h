#pragma once
// Argon2id password hashes in the self-describing text form, so the cost can change later.

#include <optional>
#include <string>

namespace cs::server {

struct HashCost {
  unsigned long long ops;
  std::size_t memBytes;
  static HashCost interactive();
  // Only for tests, where thousands of hashes must be cheap.
  static HashCost minimal();
};

// Initialises libsodium once; false when it cannot run (the server must not start).
bool initCrypto();
std::optional<std::string> hashPassword(const std::string& password, HashCost cost);
bool verifyPassword(const std::string& hash, const std::string& password);
// Hex text of `bytes` random bytes, for confirmation tokens.
std::string randomToken(std::size_t bytes = 16);

}  // namespace cs::server
