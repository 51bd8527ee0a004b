#pragma once
// The time server's clock text, "yyyy-MM-dd-HH-mm-ss", and how long the player was away.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cs::online {

// Seconds since 0001-01-01 00:00:00 of an exact "yyyy-MM-dd-HH-mm-ss" text (every part its full
// count of digits, a real calendar date, a 24-hour clock). nullopt for anything else.
std::optional<int64_t> parseSessionTime(std::string_view text);

// "Вы отсутствовали: D дней, H часов, M минут, S секунд" for a difference in seconds. Every
// part carries the difference's sign, so a clock that went back gives negative parts.
std::string absenceText(int64_t seconds);

}  // namespace cs::online
