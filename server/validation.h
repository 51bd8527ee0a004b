#pragma once
// What the server accepts as a name, a password, a mail address and a profile.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cs::server {

// Length in 16-bit text units, as the game counts it; nullopt for text that is not UTF-8.
std::optional<std::size_t> utf16Length(std::string_view utf8);

// Each returns an empty text when the value is acceptable, else the reason shown to the player.
std::string checkName(std::string_view name);
std::string checkPassword(std::string_view password);
std::string checkMail(std::string_view mail);
std::string checkProfile(std::string_view json);

constexpr std::size_t kMaxProfileBytes = 6 * 1024;

}  // namespace cs::server
