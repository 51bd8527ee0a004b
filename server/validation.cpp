#include "validation.h"

#include <nlohmann/json.hpp>

namespace cs::server {

std::optional<std::size_t> utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xE  ? 3
                      : (c >> 3) == 0x1E ? 4
                                         : 0;
    if (len == 0 || i + len > s.size()) return std::nullopt;
    unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) return std::nullopt;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  return units;
}

namespace {

bool hasControl(std::string_view s) {
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string checkName(std::string_view name) {
  auto len = utf16Length(name);
  if (!len || hasControl(name)) return "The name contains characters that are not allowed";
  if (*len < 3 || *len > 9) return "The name must be 3 to 9 characters long";
  if (name.front() == ' ' || name.back() == ' ') return "The name cannot start or end with a space";
  return {};
}

std::string checkPassword(std::string_view password) {
  auto len = utf16Length(password);
  if (!len || hasControl(password)) return "The password contains characters that are not allowed";
  if (*len < 6 || *len > 10) return "The password must be 6 to 10 characters long";
  return {};
}

std::string checkMail(std::string_view mail) {
  auto at = mail.find('@');
  bool ok = utf16Length(mail) && !hasControl(mail) && mail.size() <= 254 &&
            at != std::string_view::npos && at > 0 && at + 1 < mail.size() &&
            mail.find('@', at + 1) == std::string_view::npos &&
            mail.find(' ') == std::string_view::npos;
  return ok ? std::string() : "The e-mail address is not valid";
}

std::string checkProfile(std::string_view json) {
  if (json.size() > kMaxProfileBytes) return "The profile is too large";
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return "The profile is not valid";
  return {};
}

}  // namespace cs::server
