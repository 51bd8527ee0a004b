#pragma once
// Sealing a short secret (the saved account password) under the device key.
// A sealed text is the marker "cs-sealed1:" and the Base64 of nonce and ciphertext, so it is
// always longer than 10 characters; a stored text of 10 or fewer characters is a plain value
// written by an earlier install.

#include <optional>
#include <string>
#include <string_view>

#include "platform/secure/device_key.h"

namespace cs::secure {

enum class StoredForm { Sealed, Plain, Unreadable };
// Sealed: carries the marker. Plain: 10 or fewer characters without it. Anything else cannot be
// told apart from a damaged sealed text and is unreadable.
StoredForm storedForm(std::string_view stored);

class Sealer {
 public:
  explicit Sealer(DeviceKey key) : key_(std::move(key)) {}

  std::string seal(std::string_view plain) const;
  // The plain text of a sealed value, or a plain value unchanged; nullopt when the text is
  // damaged or was sealed under another key.
  std::optional<std::string> unseal(std::string_view stored) const;

 private:
  DeviceKey key_;
};

// Overwrites a plain-text copy before it is dropped.
void wipe(std::string& s);

}  // namespace cs::secure
