/*
 * Pins down the hex and Base64 codecs with known texts, round trips over all 256 byte values, and
 * tables of malformed input for which decoding gives nullopt instead of a partial result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/base64.h"
#include "platform/codec/hex.h"

namespace cs::codec {
namespace {

std::string allBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(Hex, WritesUpperCaseAndReadsEitherCase) {
  // The length is passed because a C string would end at the leading zero byte.
  EXPECT_EQ(hexEncode(std::string("\x00\x7f\xab\xff", 4)), "007FABFF");
  EXPECT_EQ(hexEncode("{\"Coins\":1}"), "7B22436F696E73223A317D");
  EXPECT_EQ(hexDecode("7b22436f696E73223A317D"), "{\"Coins\":1}");
  EXPECT_EQ(hexDecode(""), "");
  EXPECT_EQ(hexDecode(hexEncode(allBytes())), allBytes());
}

TEST(Hex, RejectsOddLengthAndNonHexPairs) {
  for (const char* bad : {"7", "7B2", "7G", "G7", "0x7B", " 7B", "7B ", "7-", "zz", "7B\n"}) {
    EXPECT_EQ(hexDecode(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(hexDecode(std::string("7\0", 2)), std::nullopt);
}

TEST(Base64, EncodesWithPadding) {
  EXPECT_EQ(base64Encode(""), "");
  EXPECT_EQ(base64Encode("f"), "Zg==");
  EXPECT_EQ(base64Encode("fo"), "Zm8=");
  EXPECT_EQ(base64Encode("foo"), "Zm9v");
  EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(base64Decode(base64Encode(allBytes())), allBytes());
  // Slices of 0 to 7 bytes, ending at byte 249, meet each remainder modulo 3 and so each padding
  // form: none, two signs or one.
  for (size_t n = 0; n < 8; ++n) {
    std::string s = allBytes().substr(250 - n, n);
    EXPECT_EQ(base64Decode(base64Encode(s)), s) << n;
  }
}

TEST(Base64, RejectsMalformedText) {
  for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9v\n", " Zm9v",
                          "Zm-v", "Zm_v", "Zm9v=", "=Zm9", "Zg=A"}) {
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(base64Decode(std::string("Zm9\0", 4)), std::nullopt);
}

}  // namespace
}  // namespace cs::codec
