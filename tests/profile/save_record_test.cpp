/*
 * Checks how the profile record travels between its struct, JSON and the hex text kept in the
 * store. Reading has two levels of failure: a text that cannot be decoded to a JSON object is
 * refused and leaves the target untouched, while a single unsuitable member takes its default, is
 * logged, and lets the rest through. The garage and the race read the same text into different
 * structs, and the race writes back its results without disturbing the other members.
 */
#include "profile/save_record.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace cs {
namespace {

TEST(SaveRecord, GarageRecordIsCompactJsonInDeclarationOrderAsUpperCaseHex) {
  GarageSave s{6000, 1, 0, 1, 4, {0}};
  EXPECT_EQ(
      codec::toJson(s),
      R"({"Coins":6000,"PlayerLevel":1,"Exp":0,"Bitcoins":1,"GarageSlots":4,"BoughtCars":[0]})");
  std::string hex = svBytesOf(s);
  // The first three characters, an opening brace, a quote and the C of Coins, are 7B, 22 and 43 in
  // ASCII.
  EXPECT_EQ(hex.substr(0, 6), "7B2243");
  EXPECT_EQ(hex.find_first_of("abcdef"), std::string::npos);

  GarageSave back;
  std::string error;
  ASSERT_TRUE(readSvBytes(hex, back, error)) << error;
  EXPECT_EQ(codec::toJson(back), codec::toJson(s));
}

TEST(SaveRecord, LowerCaseHexReadsLikeUpperCase) {
  std::string hex = svBytesOf(GarageSave{123, 4, 5, 6, 7, {1, 2}});
  std::string lower = hex;
  for (char& c : lower) c = char(std::tolower(c));
  GarageSave a, b;
  std::string error;
  ASSERT_TRUE(readSvBytes(hex, a, error));
  ASSERT_TRUE(readSvBytes(lower, b, error));
  EXPECT_EQ(codec::toJson(a), codec::toJson(b));
}

TEST(SaveRecord, MissingMembersReadAsZeroAndUnknownOnesAreIgnored) {
  // Filled with nines so that the zeros below must come from the read: a missing member is reset,
  // not left at its earlier value.
  GarageSave g{9, 9, 9, 9, 9, {9}};
  std::string error;
  ASSERT_TRUE(readProfileJson(R"({"Coins":50,"CarID":3,"Extra":"x"})", g, error)) << error;
  EXPECT_EQ(g.Coins, 50);
  EXPECT_EQ(g.PlayerLevel, 0);
  EXPECT_EQ(g.GarageSlots, 0);
  EXPECT_TRUE(g.BoughtCars.empty());

  // The race reads what the garage wrote, and leaves an absent array absent.
  RaceSave r;
  ASSERT_TRUE(readSvBytes(svBytesOf(GarageSave{70, 2, 3, 4, 6, {0, 1}}), r, error));
  EXPECT_EQ(r.Coins, 70);
  EXPECT_EQ(r.CurrentCar, 0);
  ASSERT_TRUE(r.BoughtCars);
  // Reads into the same r again, so the array from the first read has to be dropped. An absent
  // array stays distinguishable from an empty one.
  ASSERT_TRUE(readProfileJson(R"({"Coins":1})", r, error));
  EXPECT_FALSE(r.BoughtCars);
}

TEST(SaveRecord, UnreadableTextsAreRefusedAndLeaveTheRecord) {
  const std::string cases[] = {
      "7B2",                                          // odd length
      "7G22",                                         // not hex
      svBytesOfJson("not json"),                      // not JSON
      svBytesOfJson("[1,2]"),                         // not an object
      svBytesOfJson("{\"Coins\":1,\"x\":\"\xff\"}"),  // not UTF-8
  };
  for (const std::string& hex : cases) {
    // Coins starts at 42 so that a refused read that had already reset or filled the record would
    // be noticed.
    GarageSave g{42};
    std::string error;
    EXPECT_FALSE(readSvBytes(hex, g, error)) << hex;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.Coins, 42);
  }
}

struct OddMember {
  const char* json;
  GarageSave read;
  const char* logged;  // empty: nothing to say
};

TEST(SaveRecord, AnOddMemberReadsAsItsDefaultAndTheOthersAreRead) {
  // Whole numbers count as integers however they are written, so 5.0 and -2e3 pass without a log
  // line. 4294967296 is 2^32 and does not fit. One bad element, the 1.5 at index 1, costs the
  // whole list, but Coins after it is still read.
  const OddMember cases[] = {
      {R"({"Coins":5.0,"Exp":3})", {5, 0, 3, 0, 0, {}}, ""},
      {R"({"Coins":-2e3,"BoughtCars":[1.0,2]})", {-2000, 0, 0, 0, 0, {1, 2}}, ""},
      {R"({"Coins":"5","Exp":3})", {0, 0, 3, 0, 0, {}}, "Coins: expected an integer"},
      {R"({"Coins":7,"BoughtCars":null,"Exp":1})", {7, 0, 1, 0, 0, {}}, "BoughtCars: expected"},
      {R"({"Coins":4294967296,"Exp":3})", {0, 0, 3, 0, 0, {}}, "Coins: out of 32-bit range"},
      {R"({"Coins":1.5,"GarageSlots":6})", {0, 0, 0, 0, 6, {}}, "not a fraction"},
      {R"({"BoughtCars":[0,1.5],"Coins":7})", {7, 0, 0, 0, 0, {}}, "BoughtCars[1]"},
      {R"({"PlayerLevel":{"x":[1,{}]},"Bitcoins":2})", {0, 0, 0, 2, 0, {}}, "PlayerLevel"},
  };
  for (const OddMember& c : cases) {
    SCOPED_TRACE(c.json);
    log::Capture logs;
    GarageSave g{42, 42, 42, 42, 42, {42}};
    std::string error;
    ASSERT_TRUE(readSvBytes(svBytesOfJson(c.json), g, error)) << error;
    EXPECT_EQ(codec::toJson(g), codec::toJson(c.read));
    // A case without an expected message demands silence, so accepted spellings must not fill the
    // log.
    if (*c.logged) {
      EXPECT_TRUE(logs.contains(c.logged));
    } else {
      EXPECT_TRUE(logs.lines().empty());
    }
  }
}

TEST(SaveRecord, RaceResultsChangeOnlyTheirMembers) {
  std::string stored = svBytesOf(GarageSave{1000, 3, 10, 2, 6, {0, 2}});
  // The arguments are coins, level and experience. Bitcoins, slots and cars have to come out as
  // they were stored.
  auto after = svBytesWithRaceResults(stored, 1500, 3, 90);
  ASSERT_TRUE(after);
  EXPECT_EQ(
      *jsonOfSvBytes(*after),
      R"({"Coins":1500,"PlayerLevel":3,"Exp":90,"Bitcoins":2,"GarageSlots":6,"BoughtCars":[0,2]})");
  // With no readable record to change, nothing is returned, so a caller has to check before
  // storing the result.
  EXPECT_FALSE(svBytesWithRaceResults("zz", 1, 1, 1));
}

}  // namespace
}  // namespace cs
