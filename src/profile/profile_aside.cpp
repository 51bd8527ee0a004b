/*
 * Writes a profile text to the store under a fixed key and a dated one, then prunes the dated
 * keys. setProfileAsideAndTell supplies the stamp, then logs the resulting key and posts it as a
 * notice when the engine has that service.
 */
#include "profile/profile_aside.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/notices.h"
#include "platform/store/preference_store.h"
#include "platform/store/save_guard.h"
#include "profile/pref_keys.h"

namespace cs {

std::string setProfileAside(store::PreferenceStore& store, std::string_view text,
                            const std::string& stamp) {
  const std::string prefix = keys::svBytesAside("");
  std::vector<std::string> dated;
  for (const store::Entry& e : store.entries()) {
    if (e.key.rfind(prefix, 0) != 0 || e.type != store::ValueType::String) continue;
    // A text already kept only refreshes the fixed key; nothing is added or pruned, so repeats do
    // not push older profiles out.
    if (e.stringValue == text) {
      store.setString(keys::SVbytesUnreadable, text);
      return e.key;
    }
    dated.push_back(e.key);
  }
  std::string key = keys::svBytesAside(stamp);
  // A second text within the same second gets "-2", then "-3", instead of overwriting the first.
  for (int n = 2; store.hasKey(key); ++n) key = keys::svBytesAside(stamp + "-" + std::to_string(n));
  store.setString(key, text);
  store.setString(keys::SVbytesUnreadable, text);
  dated.push_back(key);
  // Dated names sort by date; the oldest go.
  std::sort(dated.begin(), dated.end());
  // With 6 keys and a limit of 5 only index 0 goes; adding on the left avoids an unsigned
  // subtraction below zero.
  for (size_t i = 0; i + size_t(kProfilesKeptAside) < dated.size(); ++i) {
    store.deleteKey(dated[i]);
  }
  return key;
}

std::string setProfileAsideAndTell(engine::Engine& engine, std::string_view text,
                                   const std::string& why) {
  std::string key = setProfileAside(engine.store(), text, store::fileStamp());
  log::warn("Profile: ", why, "; the profile is kept under ", key);
  if (auto* notices = engine.service<engine::Notices>()) {
    notices->post("profile.aside", why + ". Your profile was kept in the save under " + key + ".");
  }
  return key;
}

}  // namespace cs
