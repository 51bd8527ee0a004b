/*
 * Converts a fixed-format clock text to seconds since year 1, so two times can be subtracted, and
 * words such a difference as days, hours, minutes and seconds.
 */
#include "online/session_time.h"

#include "platform/core/log.h"

namespace cs::online {
namespace {

bool digits(std::string_view text, size_t at, size_t count, int& out) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool leapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t dayNumber(int y, int m, int d) {
  int64_t py = y - 1;
  // Adds the leap days of the completed years. For 2024-03-01 the 2023 full years give 738885
  // days, and January and February add 60.
  int64_t days = py * 365 + py / 4 - py / 100 + py / 400;
  for (int k = 1; k < m; ++k) days += daysInMonth(y, k);
  return days + d - 1;
}

}  // namespace

std::optional<int64_t> parseSessionTime(std::string_view text) {
  // The exact length keeps the fixed positions read below within the text; digits does no bounds
  // check itself.
  if (text.size() != 19) return std::nullopt;
  for (size_t at : {4u, 7u, 10u, 13u, 16u}) {
    if (text[at] != '-') return std::nullopt;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
      !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) {
    return std::nullopt;
  }
  // The month is tested before daysInMonth uses it as a table index, so this order matters.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 ||
      s > 59) {
    return std::nullopt;
  }
  return dayNumber(y, mo, d) * 86400 + int64_t(h) * 3600 + mi * 60 + s;
}

// For example, 90061 seconds reads as 1 day, 1 hour, 1 minute and 1 second.
std::string absenceText(int64_t seconds) {
  // Division truncates toward zero, so every part keeps the sign of the whole.
  return log::concat("Вы отсутствовали: ", seconds / 86400, " дней, ", seconds / 3600 % 24,
                     " часов, ", seconds / 60 % 60, " минут, ", seconds % 60, " секунд");
}

}  // namespace cs::online
