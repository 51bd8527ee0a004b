/*
 * Moves the password between the preference store and its callers, sealing on the way in and
 * unsealing on the way out. migrate and read both sort the stored text with storedForm first and
 * reseal a plain one. The store and the sealer are borrowed and must outlive this object; the
 * sealer may be null.
 */
#include "platform/secure/saved_password.h"

#include "platform/core/log.h"

namespace cs::secure {

SavedPassword::SavedPassword(store::PreferenceStore& store, const Sealer* sealer, std::string key)
    : store_(store), sealer_(sealer), key_(std::move(key)) {}

bool SavedPassword::migrate() {
  if (!sealer_ || !store_.hasKey(key_)) return false;
  std::string stored = store_.getString(key_);
  bool plain = storedForm(stored) == StoredForm::Plain;
  if (plain) {
    std::string sealed = sealer_->seal(stored);
    store_.setString(key_, sealed);
    log::info("saved password sealed under the device key");
  }
  // Clears the local copy, which may be the plain password.
  wipe(stored);
  return plain;
}

std::optional<std::string> SavedPassword::read() {
  if (!store_.hasKey(key_)) return std::nullopt;
  std::string stored = store_.getString(key_);
  StoredForm form = storedForm(stored);
  std::optional<std::string> plain;
  if (form == StoredForm::Plain) {
    // Taken before sealing, so the caller gets the password even without a sealer.
    plain = stored;
    if (sealer_) store_.setString(key_, sealer_->seal(stored));
  } else if (form == StoredForm::Sealed && sealer_) {
    plain = sealer_->unseal(stored);
    if (!plain) log::warn("saved password cannot be unsealed with this device's key");
  } else if (form == StoredForm::Sealed) {
    log::warn("saved password is sealed but the device key is not available");
  } else {
    log::warn("saved password is not in a form this game wrote");
  }
  // Sealed text reveals nothing and needs no wiping. The returned copy is the caller's to wipe.
  if (form != StoredForm::Sealed) wipe(stored);
  return plain;
}

bool SavedPassword::write(std::string_view plain) {
  // Returns before touching the store, so an earlier entry stays as it was.
  if (!sealer_) {
    log::warn("no device key: the password is not kept on this device");
    return false;
  }
  store_.setString(key_, sealer_->seal(plain));
  return true;
}

}  // namespace cs::secure
