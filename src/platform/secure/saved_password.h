#pragma once
// The account password kept in the preference store, sealed under the device key. A plain
// value from an earlier install is sealed in place the first time it is seen.

#include <optional>
#include <string>
#include <string_view>

#include "platform/secure/sealer.h"
#include "platform/store/preference_store.h"

namespace cs::secure {

class SavedPassword {
 public:
  // Without a sealer (no device key) nothing new is stored and plain values stay as they are.
  SavedPassword(store::PreferenceStore& store, const Sealer* sealer, std::string key = "Password");

  // Seals a plain value left by an earlier install; true when it rewrote the key.
  bool migrate();
  bool present() const { return store_.hasKey(key_); }
  // The password, or nullopt when absent, damaged or sealed under another key (logged).
  // A plain value is returned and sealed in place.
  std::optional<std::string> read();
  // Seals and stores; without a device key the password is not kept (logged), never plain.
  bool write(std::string_view plain);
  void erase() { store_.deleteKey(key_); }

 private:
  store::PreferenceStore& store_;
  const Sealer* sealer_;
  std::string key_;
};

}  // namespace cs::secure
