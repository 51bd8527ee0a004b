/*
 * Checks number-to-text conversion, both with a fixed count of decimals and with seven significant
 * digits, using tables of values and expected texts.
 */
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cs::fmt {
namespace {

struct Case {
  double v;
  const char* expected;
};

TEST(Format, NoDecimalsRoundsHalvesToEven) {
  // -0.4 and -0.5 round to zero and lose their minus sign.
  const Case cases[] = {{12.5, "12"},   {13.5, "14"},         {-0.4, "0"},    {-0.5, "0"},
                        {-1.5, "-2"},   {0.49, "0"},          {99.99, "100"}, {6000, "6000"},
                        {-12.7, "-13"}, {1e10, "10000000000"}};
  for (const auto& c : cases) EXPECT_EQ(noDecimals(c.v), c.expected) << c.v;
}

TEST(Format, ThreeDecimalsPadsAndRounds) {
  // 2.0625 is exact in binary, so it is a true tie and goes to the even digit, 2.062.
  const Case cases[] = {{1.5, "1.500"},    {0, "0.000"},         {-0.0001, "0.000"},
                        {2.0625, "2.062"}, {-3.14159, "-3.142"}, {59.9996, "60.000"}};
  for (const auto& c : cases) EXPECT_EQ(threeDecimals(c.v), c.expected) << c.v;
  EXPECT_EQ(fixed(2.5, 1), "2.5");
  // 1e300 has 301 digits before the point; the point and 400 decimals follow.
  EXPECT_EQ(fixed(1e300, 400).size(), 301u + 1 + 400);  // no truncation at any width
}

TEST(Format, GeneralKeepsSevenSignificantDigits) {
  // An eighth digit before the point brings in the exponent, as in 1.234568E+07; at the small end
  // 0.0001 stays plain and 0.00001 does not.
  const Case cases[] = {{0.1, "0.1"},
                        {6000, "6000"},
                        {0, "0"},
                        {-0.0, "0"},
                        {1.5, "1.5"},
                        {-2.25, "-2.25"},
                        {1234567, "1234567"},
                        {12345678, "1.234568E+07"},
                        {0.0001, "0.0001"},
                        {0.00001, "1E-05"},
                        {1.0f / 3.0f, "0.3333333"},
                        {1e100, "1E+100"},
                        {std::numeric_limits<double>::infinity(), "Infinity"},
                        {std::nan(""), "NaN"}};
  for (const auto& c : cases) EXPECT_EQ(general(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace cs::fmt
