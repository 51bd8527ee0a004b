#include "frontend/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace cs::frontend {
namespace {

// Every letter as wide as 0.6 of the text's height, as a plain monospaced font.
float monospace(std::string_view word, float px) {
  return static_cast<float>(word.size()) * 0.6f * px;
}

TEST(TextFit, TheWidestWordSetsTheSizeSoNoWordIsBroken) {
  struct Case {
    std::string text;
    float width;
    float expected;
  } cases[] = {
      {"RING ROAD", 170, 26},                     // both words fit: drawn as asked
      {"DOWNTOWN GRID", 100, 100 / (8 * 0.6f)},   // "DOWNTOWN" fills the box exactly
      {"GRID DOWNTOWN", 100, 100 / (8 * 0.6f)},   // wherever the long word stands
      {"OLD\nTOWNHALLS", 100, 100 / (9 * 0.6f)},  // words split at line breaks too
      {"$123456789012", 40, 6},                   // never under the smallest size
      {"", 10, 26},
      {"ANY", 0, 26},  // a box of no width: nothing to fit to
  };
  for (const Case& c : cases)
    EXPECT_NEAR(fittedTextSize(26, c.text, c.width, monospace), c.expected, 1e-3f) << c.text;
}

}  // namespace
}  // namespace cs::frontend
