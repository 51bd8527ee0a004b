/*
 * Checks the conversion of records to JSON text and back through their jsonFields tuples, and the
 * patching of integers directly in a text. Profile supplies 32-bit integers and an optional array;
 * Car and Wheel supply nesting, strings, booleans and floating-point numbers. Writing is compared
 * with exact text. Reading is judged by the filled record and by the JsonResult, which tests true
 * on success, holds the error message on failure and tells which members were present.
 */
#include "platform/codec/json_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cs::codec {
namespace {

struct Profile {
  int32_t Coins = 0;
  int32_t PlayerLevel = 0;
  int32_t Exp = 0;
  int32_t Bitcoins = 0;
  int32_t GarageSlots = 0;
  // No value and an empty array are different states: without a value the member is left out of
  // the written text, while a present [] reads as an empty vector.
  std::optional<std::vector<int32_t>> BoughtCars;
  static constexpr auto jsonFields = std::tuple{jsonField("Coins", &Profile::Coins),
                                                jsonField("PlayerLevel", &Profile::PlayerLevel),
                                                jsonField("Exp", &Profile::Exp),
                                                jsonField("Bitcoins", &Profile::Bitcoins),
                                                jsonField("GarageSlots", &Profile::GarageSlots),
                                                jsonField("BoughtCars", &Profile::BoughtCars)};
};

struct Wheel {
  std::string name;
  float offset = 0;
  static constexpr auto jsonFields =
      std::tuple{jsonField("name", &Wheel::name), jsonField("offset", &Wheel::offset)};
};

struct Car {
  bool owned = false;
  double price = 0;
  Wheel front;
  std::vector<Wheel> spares;
  std::vector<std::string> tags;
  static constexpr auto jsonFields =
      std::tuple{jsonField("owned", &Car::owned), jsonField("price", &Car::price),
                 jsonField("front", &Car::front), jsonField("spares", &Car::spares),
                 jsonField("tags", &Car::tags)};
};

constexpr const char* kProfileText =
    R"({"Coins":6000,"PlayerLevel":1,"Exp":0,"Bitcoins":1,"GarageSlots":4,"BoughtCars":[0,3,5]})";

TEST(JsonRecord, WritesCompactInDeclarationOrder) {
  Profile p{6000, 1, 0, 1, 4, std::vector<int32_t>{0, 3, 5}};
  EXPECT_EQ(toJson(p), kProfileText);
  p.BoughtCars.reset();
  EXPECT_EQ(toJson(p), R"({"Coins":6000,"PlayerLevel":1,"Exp":0,"Bitcoins":1,"GarageSlots":4})");
}

TEST(JsonRecord, WritesFloatsShortAndNestedRecords) {
  Car car{true, 2.5, {"front", 0.1f}, {{"a", -1.5f}}, {"x", "\xc3\xa9"}};
  EXPECT_EQ(toJson(car), R"({"owned":true,"price":2.5,"front":{"name":"front","offset":0.1},)"
                         R"("spares":[{"name":"a","offset":-1.5}],"tags":["x","é"]})");
  Car back;
  ASSERT_TRUE(fromJson(toJson(car), back));
  // Exact equality is intended: the short text still has to read back as the very same float.
  EXPECT_EQ(back.front.offset, 0.1f);
  EXPECT_EQ(back.spares.at(0).name, "a");
  EXPECT_EQ(back.tags.at(1), "\xc3\xa9");
}

TEST(JsonRecord, ReadsPresentMembersAndZeroesAbsentOnes) {
  // Starting from non-zero values shows that the zeroes below come from the read itself.
  Profile p{1, 2, 3, 4, 5, std::vector<int32_t>{9}};
  JsonResult r = fromJson(R"( {"Exp":7, "Unknown":{"deep":[1,2]}, "Coins":-3} )", p);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(p.Coins, -3);
  EXPECT_EQ(p.Exp, 7);
  EXPECT_EQ(p.PlayerLevel, 0);
  EXPECT_EQ(p.GarageSlots, 0);
  EXPECT_FALSE(p.BoughtCars.has_value());
  // has() separates a member that was absent and zeroed from one that was really given; names the
  // record does not declare are not reported.
  EXPECT_TRUE(r.has("Coins"));
  EXPECT_TRUE(r.has("Exp"));
  EXPECT_FALSE(r.has("GarageSlots"));
  EXPECT_FALSE(r.has("Unknown"));

  r = fromJson(R"({"BoughtCars":[],"GarageSlots":4})", p);
  ASSERT_TRUE(r);
  ASSERT_TRUE(p.BoughtCars.has_value());
  EXPECT_TRUE(p.BoughtCars->empty());
  EXPECT_TRUE(r.has("GarageSlots"));

  // For the optional member null counts as absent, whereas a plain integer given null is an error.
  r = fromJson(R"({"BoughtCars":null})", p);
  ASSERT_TRUE(r);
  EXPECT_FALSE(p.BoughtCars.has_value());
  EXPECT_FALSE(r.has("BoughtCars"));
}

TEST(JsonRecord, ReadsThe32BitLimits) {
  Profile p;
  ASSERT_TRUE(fromJson(R"({"Coins":2147483647,"Exp":-2147483648})", p));
  EXPECT_EQ(p.Coins, 2147483647);
  EXPECT_EQ(p.Exp, INT32_MIN);
}

struct BadCase {
  const char* text;
  const char* reason;
};

TEST(JsonRecord, ReportsBadTextsAndLeavesTheRecordAlone) {
  // Unparsable texts come first, then roots that are not objects, then wrong members. 2.5e3 equals
  // 2500 but is still refused as a fraction, while 1e30 is refused for its range. The limits are
  // exact: 2147483648 is one too many.
  const BadCase cases[] = {
      {"", "not a JSON text"},
      {"{", "not a JSON text"},
      {R"({"Coins":1,})", "not a JSON text"},
      {R"({"Coins":1} x)", "not a JSON text"},
      {"[1,2]", "not a JSON object"},
      {"6000", "not a JSON object"},
      {R"("{}")", "not a JSON object"},
      {"null", "not a JSON object"},
      {R"({"Coins":"6000"})", "Coins: expected an integer"},
      {R"({"Coins":1.5})", "Coins: expected an integer, not a fraction"},
      {R"({"Coins":null})", "Coins: expected an integer"},
      {R"({"Coins":true})", "Coins: expected an integer"},
      {R"({"Coins":2147483648})", "Coins: out of 32-bit range"},
      {R"({"Exp":-2147483649})", "Exp: out of 32-bit range"},
      {R"({"Exp":99999999999999999999999})", "Exp: out of 32-bit range"},
      {R"({"Coins":1e30})", "Coins: out of 32-bit range"},
      {R"({"Coins":2.5e3})", "Coins: expected an integer, not a fraction"},
      {R"({"BoughtCars":5})", "BoughtCars: expected an array"},
      {R"({"BoughtCars":[0,1,"2"]})", "BoughtCars[2]: expected an integer"},
      {R"({"BoughtCars":[0,4294967296]})", "BoughtCars[1]: out of 32-bit range"},
      {"{\"Coins\":\"\xff\"}", "not a JSON text"},
  };
  for (const auto& c : cases) {
    // A fresh, non-default record for each case exposes partial writes: in [0,1,"2"] two elements
    // are good, yet BoughtCars must stay {9}.
    Profile p{1, 2, 3, 4, 5, std::vector<int32_t>{9}};
    JsonResult r = fromJson(c.text, p);
    EXPECT_FALSE(r) << c.text;
    EXPECT_EQ(r.error, c.reason) << c.text;
    EXPECT_TRUE(r.present.empty());
    EXPECT_EQ(p.Coins, 1) << c.text;
    EXPECT_EQ(p.BoughtCars, std::vector<int32_t>{9}) << c.text;
  }
}

TEST(JsonRecord, NamesTheNestedMemberThatIsWrong) {
  Car car;
  EXPECT_EQ(fromJson(R"({"front":{"offset":"x"}})", car).error, "front.offset: expected a number");
  // The empty object at index 0 is accepted, so the path points at index 1, counted from zero.
  EXPECT_EQ(fromJson(R"({"spares":[{},{"name":1}]})", car).error,
            "spares[1].name: expected a string");
  EXPECT_EQ(fromJson(R"({"front":[]})", car).error, "front: expected an object");
  // 1e300 fits a double but not a float, so it is an error and does not become infinity.
  EXPECT_EQ(fromJson(R"({"front":{"offset":1e300}})", car).error,
            "front.offset: out of float range");
  EXPECT_EQ(fromJson(R"({"owned":1})", car).error, "owned: expected true or false");
}

TEST(JsonRecord, PatchesIntsKeepingOtherMembersInOrder) {
  // Coins and Exp are replaced where they stand; PlayerLevel is not in the text, so it is appended
  // at the end.
  auto patched = patchJsonInts(R"({"Coins":1,"Extra":"keep","Exp":2,"BoughtCars":[0,3]})",
                               {{"Coins", 6000}, {"PlayerLevel", 2}, {"Exp", 40}});
  EXPECT_EQ(patched,
            R"({"Coins":6000,"Extra":"keep","Exp":40,"BoughtCars":[0,3],"PlayerLevel":2})");
  // The old value's type does not matter, but a root that is not an object, or a text that does
  // not parse, gives nullopt.
  EXPECT_EQ(patchJsonInts(R"({"Coins":"x"})", {{"Coins", 1}}), R"({"Coins":1})");
  EXPECT_EQ(patchJsonInts("[1]", {{"Coins", 1}}), std::nullopt);
  EXPECT_EQ(patchJsonInts("{oops", {{"Coins", 1}}), std::nullopt);
}

}  // namespace
}  // namespace cs::codec
