#pragma once
// Reading the servers' short text replies and the player's typed inputs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cs::online {

// A whole reply read as a 32-bit integer: optional blanks around it, an optional sign, decimal
// digits only. nullopt for anything else ("1 ok", "", "0x1", out of range).
std::optional<int32_t> parseIntReply(std::string_view text);

// Length in 16-bit text units of a UTF-8 text: one per character, two for a character outside
// the basic plane. A stray byte counts as one.
std::size_t textUnits(std::string_view utf8);

// At most `maxBytes` of a reply for a label or a log line, cut on a character boundary, with
// "..." when it was longer.
std::string shortened(std::string_view text, std::size_t maxBytes = 200);

// The same for a log line: control bytes become '?', so a reply cannot cut or forge lines.
std::string loggable(std::string_view text, std::size_t maxBytes = 200);

}  // namespace cs::online
