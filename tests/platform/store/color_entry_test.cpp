/*
 * Pins down the stored form of a colour: Base64 over a type code byte and little-endian floats.
 * encodeColor and decodeColor convert the text, while getColor and setColor work on a store entry
 * and add the rules for defaults and logging. The entry() helper builds texts independently of
 * encodeColor, including malformed ones.
 */
#include "platform/store/color_entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/codec/base64.h"
#include "platform/core/log.h"
#include "platform/store/memory_store.h"

namespace cs::store {
namespace {

// A type code followed by little-endian floats, as Base64.
std::string entry(char typeCode, std::initializer_list<float> floats, size_t extraBytes = 0) {
  std::string bytes(1, typeCode);
  for (float f : floats) {
    // Shifting takes the lowest byte of the bit pattern first, so the result does not depend on
    // the byte order of the machine.
    auto bits = std::bit_cast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(bits >> (8 * i));
  }
  bytes.append(extraBytes, '\x01');
  return codec::base64Encode(bytes);
}

TEST(ColorEntry, WhiteHasItsKnownText) {
  EXPECT_EQ(encodeColor(Color::white()), "AAAAgD8AAIA/AACAPwAAgD8=");
  EXPECT_EQ(decodeColor("AAAAgD8AAIA/AACAPwAAgD8="), Color::white());
}

TEST(ColorEntry, RoundTripsExactBits) {
  Color c{0.1f, -2.5f, 1e-30f, 0.33333334f};
  std::string text = encodeColor(c);
  // One type byte and four floats make 17 bytes: six Base64 groups, the last one padded with a
  // single '='.
  EXPECT_EQ(text.size(), 24u);
  EXPECT_EQ(text.back(), '=');
  EXPECT_EQ(decodeColor(text), c);
  // Byte order is fixed: 1.0f is 00 00 80 3F.
  EXPECT_EQ(encodeColor({1, 0, 0, 0}), entry(0, {1, 0, 0, 0}));
}

struct ReadCase {
  const char* name;
  std::string text;
  Color expected;
  bool logsError;
};

TEST(ColorEntry, ReadsStoredTextsAsTheShopExpects) {
  const Color zero = Color::clear();
  // Fewer than four whole floats gives clear without a log line; a wrong type code, a partial
  // float or undecodable text gives clear and logs. The 18 bytes are 1 + 16 + 1, the 16 bytes are
  // 1 + 12 + 3.
  const ReadCase cases[] = {
      {"four floats", entry(0, {0.5f, 0.25f, 1, 1}), {0.5f, 0.25f, 1, 1}, false},
      {"five floats: first four",
       entry(0, {0.1f, 0.2f, 0.3f, 0.4f, 9}),
       {0.1f, 0.2f, 0.3f, 0.4f},
       false},
      {"three floats", entry(0, {1, 1, 1}), zero, false},
      {"no floats", entry(0, {}), zero, false},
      {"18 bytes", entry(0, {1, 1, 1, 1}, 1), zero, true},
      {"16 bytes", entry(0, {1, 1, 1}, 3), zero, true},
      {"type code 1", entry(1, {1, 1, 1, 1}), zero, true},
      {"empty text", "", zero, true},
      {"not Base64", "not a colour!", zero, true},
      {"broken padding", "AAAAgD8AAIA/AACAPwAAgD8", zero, true},
  };
  for (const auto& c : cases) {
    MemoryStore store;
    store.setString("_Color0", c.text);
    log::Capture capture;
    EXPECT_EQ(getColor(store, "_Color0"), c.expected) << c.name;
    // The default is for an absent key only: a malformed entry gives clear even when white is
    // offered.
    EXPECT_EQ(getColor(store, "_Color0", Color::white()), c.expected) << c.name;
    EXPECT_EQ(capture.contains("_Color0"), c.logsError) << c.name;
    if (c.expected == zero) {
      // decodeColor answers nullopt for the silent and the logged cases alike; only getColor tells
      // them apart.
      EXPECT_EQ(decodeColor(c.text), std::nullopt) << c.name;
    }
  }
}

TEST(ColorEntry, AbsentKeyGivesTransparentBlackOrTheDefault) {
  MemoryStore store;
  log::Capture capture;
  EXPECT_EQ(getColor(store, "_ReflectColor0"), Color::clear());
  EXPECT_EQ(getColor(store, "_ReflectColor0", Color::white()), Color::white());
  EXPECT_TRUE(capture.lines().empty());
}

TEST(ColorEntry, AKeyOfAnotherTypeReadsAsMalformed) {
  MemoryStore store;
  store.setInt("_Color0", 5);
  log::Capture capture;
  // The key exists, so the white default does not apply.
  EXPECT_EQ(getColor(store, "_Color0", Color::white()), Color::clear());
  EXPECT_TRUE(capture.contains("_Color0"));
}

TEST(ColorEntry, WritingReplacesTheWholeEntry) {
  MemoryStore store;
  store.setString("_Color0", entry(0, {1, 2, 3, 4, 5, 6}));
  setColor(store, "_Color0", {0.5f, 0.5f, 0.5f, 1});
  // The old entry held six floats; comparing the whole text shows that the fifth and sixth are
  // gone.
  EXPECT_EQ(store.getString("_Color0"), encodeColor({0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace cs::store
