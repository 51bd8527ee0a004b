/*
 * Wraps libsodium for password hashes and random tokens; initCrypto must succeed before the other
 * functions are used. The hash text carries its own salt and cost, so checking a password needs
 * nothing else.
 */
#include "password_hash.h"

#include <sodium.h>

#include <vector>

namespace cs::server {

HashCost HashCost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::minimal() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool initCrypto() {
  // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure.
  return sodium_init() >= 0;
}

std::optional<std::string> hashPassword(const std::string& password, HashCost cost) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.ops, cost.memBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;  // out of memory
  }
  return std::string(out);
}

bool verifyPassword(const std::string& hash, const std::string& password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // Two digits per byte plus the terminating NUL: 16 bytes need 33 characters, and 32 remain after
  // pop_back.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

}  // namespace cs::server
