#pragma once
// What the server accepts as a name, a password, a mail address and a profile.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cs::server {

// Length in 16-bit text units, as the game counts it; nullopt for text that is not UTF-8.
std::optional<std::size_t> utf16Length(std::string_view utf8);
// Bytes of the UTF-8 sequence that `lead` starts (1 to 4), or 0 when it cannot start one.
inline std::size_t utf8SequenceLength(unsigned char lead) {
  return lead < 0x80           ? 1
         : (lead >> 5) == 0x6  ? 2
         : (lead >> 4) == 0xE  ? 3
         : (lead >> 3) == 0x1E ? 4
                               : 0;
}

// The form names are compared in for uniqueness and looked up by: NFKC, case-folded (so "Bob",
// "BOB" and fullwidth "Ｂｏｂ" are one name). nullopt for text that is not UTF-8.
std::optional<std::string> nameKey(std::string_view name);
// Invisible, direction and other format characters (U+200B, U+202E, U+FEFF…), unassigned and
// private-use code points: they make names that look like another.
bool hasHiddenCharacters(std::string_view utf8);

// Each returns an empty text when the value is acceptable, else the reason shown to the player.
std::string checkName(std::string_view name);
std::string checkPassword(std::string_view password);
std::string checkMail(std::string_view mail);
std::string checkProfile(std::string_view json);

constexpr std::size_t kMaxProfileBytes = 6 * 1024;

}  // namespace cs::server
