#include "profile/save_record.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

TEST(SaveRecord, GarageRecordIsCompactJsonInDeclarationOrderAsUpperCaseHex) {
  GarageSave s{6000, 1, 0, 1, 4, {0}};
  EXPECT_EQ(
      codec::toJson(s),
      R"({"Coins":6000,"PlayerLevel":1,"Exp":0,"Bitcoins":1,"GarageSlots":4,"BoughtCars":[0]})");
  std::string hex = svBytesOf(s);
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
  ASSERT_TRUE(readProfileJson(R"({"Coins":1})", r, error));
  EXPECT_FALSE(r.BoughtCars);
}

TEST(SaveRecord, UnreadableTextsAreRefusedAndLeaveTheRecord) {
  const std::string cases[] = {
      "7B2",                                          // odd length
      "7G22",                                         // not hex
      svBytesOfJson("not json"),                      // not JSON
      svBytesOfJson("[1,2]"),                         // not an object
      svBytesOfJson(R"({"Coins":"many"})"),           // wrong type
      svBytesOfJson(R"({"Coins":4294967296})"),       // beyond 32 bits
      svBytesOfJson(R"({"BoughtCars":[0,1.5]})"),     // a fraction in the array
      svBytesOfJson("{\"Coins\":1,\"x\":\"\xff\"}"),  // not UTF-8
  };
  for (const std::string& hex : cases) {
    GarageSave g{42};
    std::string error;
    EXPECT_FALSE(readSvBytes(hex, g, error)) << hex;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.Coins, 42);
  }
}

TEST(SaveRecord, RaceResultsChangeOnlyTheirMembers) {
  std::string stored = svBytesOf(GarageSave{1000, 3, 10, 2, 6, {0, 2}});
  auto after = svBytesWithRaceResults(stored, 1500, 3, 90);
  ASSERT_TRUE(after);
  EXPECT_EQ(
      *jsonOfSvBytes(*after),
      R"({"Coins":1500,"PlayerLevel":3,"Exp":90,"Bitcoins":2,"GarageSlots":6,"BoughtCars":[0,2]})");
  EXPECT_FALSE(svBytesWithRaceResults("zz", 1, 1, 1));
}

}  // namespace
}  // namespace cs
