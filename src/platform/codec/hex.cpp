/*
 * Writes each byte as two hex digits, high half first, and reads such pairs back, giving up at the
 * first pair with a bad digit.
 */
#include "platform/codec/hex.h"

namespace cs::codec {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string hexEncode(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A negative char would make the shift below index outside kDigits.
    auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kDigits[b >> 4];
    out[2 * i + 1] = kDigits[b & 0xF];
  }
  return out;
}

std::optional<std::string> hexDecode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out(text.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    int hi = digitValue(text[2 * i]);
    int lo = digitValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "41" gives 4 and 1, so 4 * 16 + 1 = 65.
    out[i] = static_cast<char>((hi << 4) | lo);
  }
  return out;
}

}  // namespace cs::codec
