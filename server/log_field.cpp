/*
 * Rewrites a byte string for a log line by walking it one UTF-8 sequence at a time: each step
 * copies the sequence or writes its bytes as \xNN, until the input ends or maxChars steps are
 * done. A literal backslash is doubled, so input that spells \x41 cannot be mistaken for an escape
 * made here.
 */
#include "log_field.h"

#include <cstdio>

#include "validation.h"

namespace cs::server {

namespace {

// Bytes of the UTF-8 sequence starting at s[i], or 0 when it is not valid UTF-8.
std::size_t sequenceAt(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t len = utf8SequenceLength(c);
  if (len == 0 || i + len > s.size()) return 0;
  return utf16Length(s.substr(i, len)) ? len : 0;
}

}  // namespace

std::string logField(std::string_view value, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0, i = 0;
  char buf[16];
  // The limit counts input steps, not output characters: one hidden four-byte character is one
  // step but adds 16 characters.
  for (; i < value.size() && chars < maxChars; ++chars) {
    auto c = static_cast<unsigned char>(value[i]);
    std::size_t len = sequenceAt(value, i);
    if (len == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      i += 1;
    } else if (len == 1) {
      if (c < 0x20 || c == 0x7F) {
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
      } else if (c == '\\') {
        out += "\\\\";
      } else {
        out += static_cast<char>(c);
      }
      i += 1;
    } else {
      std::string_view seq = value.substr(i, len);
      if (hasHiddenCharacters(seq)) {
        for (std::size_t k = 0; k < len; ++k) {
          std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(seq[k]));
          out += buf;
        }
      } else {
        out += seq;
      }
      i += len;
    }
  }
  // Input is left over only when the limit cut it: 50 ASCII letters at limit 40 give 40 letters
  // and "...(50 bytes)".
  if (i < value.size()) out += "...(" + std::to_string(value.size()) + " bytes)";
  return out;
}

}  // namespace cs::server
