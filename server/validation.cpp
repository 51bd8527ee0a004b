#include "validation.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <nlohmann/json.hpp>

namespace cs::server {

std::optional<std::size_t> utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = utf8SequenceLength(c);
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

std::optional<std::u16string> toUtf16(std::string_view s) {
  if (!utf16Length(s)) return std::nullopt;
  UErrorCode err = U_ZERO_ERROR;
  int32_t need = 0;
  u_strFromUTF8(nullptr, 0, &need, s.data(), static_cast<int32_t>(s.size()), &err);
  std::u16string out(static_cast<size_t>(need), u'\0');
  err = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), need, nullptr, s.data(), static_cast<int32_t>(s.size()), &err);
  if (U_FAILURE(err)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> nameKey(std::string_view name) {
  auto wide = toUtf16(name);
  if (!wide) return std::nullopt;
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfkcCf = unorm2_getNFKCCasefoldInstance(&err);
  if (U_FAILURE(err)) return std::nullopt;
  auto len = static_cast<int32_t>(wide->size());
  int32_t need = unorm2_normalize(nfkcCf, wide->data(), len, nullptr, 0, &err);
  std::u16string folded(static_cast<size_t>(need), u'\0');
  err = U_ZERO_ERROR;
  unorm2_normalize(nfkcCf, wide->data(), len, folded.data(), need, &err);
  if (U_FAILURE(err)) return std::nullopt;
  err = U_ZERO_ERROR;
  int32_t bytes = 0;
  u_strToUTF8(nullptr, 0, &bytes, folded.data(), need, &err);
  std::string out(static_cast<size_t>(bytes), '\0');
  err = U_ZERO_ERROR;
  u_strToUTF8(out.data(), bytes, nullptr, folded.data(), need, &err);
  if (U_FAILURE(err)) return std::nullopt;
  return out;
}

bool hasHiddenCharacters(std::string_view utf8) {
  auto wide = toUtf16(utf8);
  if (!wide) return true;
  for (int32_t i = 0; i < static_cast<int32_t>(wide->size());) {
    UChar32 c;
    U16_NEXT(wide->data(), i, static_cast<int32_t>(wide->size()), c);
    auto type = static_cast<UCharCategory>(u_charType(c));
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
        u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) || type == U_FORMAT_CHAR ||
        type == U_CONTROL_CHAR || type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR ||
        type == U_SURROGATE || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
      return true;
    }
  }
  return false;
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
  if (!len || hasControl(name) || hasHiddenCharacters(name))
    return "The name contains characters that are not allowed";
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
