#pragma once
// Hexadecimal text of raw bytes, as the profile record is stored.

#include <optional>
#include <string>
#include <string_view>

namespace cs::codec {

// Two upper-case digits per byte.
std::string hexEncode(std::string_view bytes);
// Reads digits of either case. Odd length or a non-hex digit gives nullopt.
std::optional<std::string> hexDecode(std::string_view text);

}  // namespace cs::codec
