#pragma once
// A profile text the game is about to lose (unreadable, or deleted by a barred login) is kept in
// the store: under "SVbytesUnreadable" (the latest, as before) and under a dated key of its own,
// the newest few of them, so a second event does not overwrite the first.

#include <string>
#include <string_view>

namespace cs::store {
class PreferenceStore;
}
namespace cs::engine {
class Engine;
}

namespace cs {

inline constexpr int kProfilesKeptAside = 5;

// Keeps `text` and returns the dated key it is under (the existing one when the same text is
// already kept). `stamp` names the moment ("YYYYMMDD-HHMMSS").
std::string setProfileAside(store::PreferenceStore& store, std::string_view text,
                            const std::string& stamp);
// The same at the current local time, with a notice for the player saying `why` and where the
// profile is kept.
std::string setProfileAsideAndTell(engine::Engine& engine, std::string_view text,
                                   const std::string& why);

}  // namespace cs
