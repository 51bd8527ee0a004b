/*
 * Turns a colour into a typed float array in Base64 and back, for string entries of the preference
 * store. One decoder sorts text into good, malformed or too short; decodeColor folds both failures
 * into nullopt, while getColor logs only the malformed one. Shifts, not memory copies, set the
 * byte order, so entries read the same on any machine.
 */
#include "platform/store/color_entry.h"

#include <bit>
#include <cstdint>

#include "platform/codec/base64.h"
#include "platform/core/log.h"

namespace cs::store {
namespace {

constexpr char kFloatArrayType = 0;

enum class ColorText { Ok, Malformed, TooShort };

void putFloat(std::string& out, float v) {
  auto bits = std::bit_cast<uint32_t>(v);
  // Lowest byte first: 1.0 is 0x3F800000 and is written 00 00 80 3F.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

float floatAt(std::string_view bytes, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    // The step through unsigned char stops a byte such as 0x80 from being sign-extended over the
    // higher bits.
    bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

// Writes out only on Ok. 16 bytes are Malformed, since 15 is not a multiple of 4; 13 hold three
// whole floats and are TooShort; 21 pass and the fifth float is ignored.
ColorText decode(std::string_view text, Color& out) {
  auto bytes = codec::base64Decode(text);
  // Text that is not Base64 at all is as broken as a wrong byte count.
  if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0 || (*bytes)[0] != kFloatArrayType) {
    return ColorText::Malformed;
  }
  if (bytes->size() < 17) return ColorText::TooShort;
  out = {floatAt(*bytes, 1), floatAt(*bytes, 5), floatAt(*bytes, 9), floatAt(*bytes, 13)};
  return ColorText::Ok;
}

}  // namespace

std::string encodeColor(Color c) {
  std::string bytes(1, kFloatArrayType);
  bytes.reserve(17);
  for (float v : {c.r, c.g, c.b, c.a}) putFloat(bytes, v);
  return codec::base64Encode(bytes);
}

std::optional<Color> decodeColor(std::string_view text) {
  Color c;
  if (decode(text, c) != ColorText::Ok) return std::nullopt;
  return c;
}

Color getColor(const PreferenceStore& store, std::string_view key) {
  if (!store.hasKey(key)) return Color::clear();
  Color c;
  switch (decode(store.getString(key), c)) {
    case ColorText::Ok:
      return c;
    case ColorText::Malformed:
      log::error("Colour entry ", key, " is malformed");
      return Color::clear();
    case ColorText::TooShort:
      // Well formed but with fewer than four floats, so it gives clear without a log line.
      return Color::clear();
  }
  return Color::clear();
}

Color getColor(const PreferenceStore& store, std::string_view key, Color def) {
  // Only absence selects def; a damaged entry takes the plain read's path.
  if (!store.hasKey(key)) return def;
  return getColor(store, key);
}

void setColor(PreferenceStore& store, std::string_view key, Color c) {
  store.setString(key, encodeColor(c));
}

}  // namespace cs::store
