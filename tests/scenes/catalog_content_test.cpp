// The content file's rules, on the shipped catalog and on catalogs broken one way at a time.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../platform/physics/test_scene.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"
#include "scenes/content/catalog_content.h"
#include "scenes/models/car_shapes.h"
#include "scenes/race/race_cars.h"

namespace cs::scenes::content {
namespace {

// Reads the file afresh on each call, so a test may damage its copy without touching another's.
// The check is an EXPECT because gtest's ASSERT macros return from the function without a value
// and so can't be used in one that returns something; after a failed load the caller still gets
// whatever was filled in.
CatalogContent shipped() {
  CatalogContent c;
  std::string error;
  EXPECT_TRUE(loadCatalogFile(catalogPath(), c, error)) << error;
  return c;
}

TEST(CatalogContent, TheShippedCatalogKeepsEveryRule) {
  CatalogContent c = shipped();
  // Stops the test here if cars are missing, since cars[0] is indexed below.
  ASSERT_GE(c.cars.size(), 6u);
  // Each problem becomes a failure of its own, so one run lists them all.
  for (const std::string& p : catalogProblems(c, models::carModelCount())) ADD_FAILURE() << p;
  // Every look the content names has a builder.
  EXPECT_EQ(c.cars[0].Spoiler.back().style, "gt_wing");
}

// One way to spoil a good catalog: `what` also becomes the test's name, and `breakIt` edits the
// loaded copy in place.
struct Breakage {
  const char* what;
  std::function<void(CatalogContent&)> breakIt;
  const char* expected;  // a part of the problem line
};

class BrokenCatalog : public ::testing::TestWithParam<Breakage> {};

// One edit can upset several rules, so the problem lines are joined and the expected text may
// stand in any of them. Extra problems don't fail the test.
TEST_P(BrokenCatalog, IsReported) {
  CatalogContent c = shipped();
  GetParam().breakIt(c);
  std::string all;
  for (const std::string& p : catalogProblems(c, models::carModelCount())) all += p + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// The edits lean on the shipped data: dropping one car gives "fewer than 6" only while there are
// exactly six. Values sit close to their limits where they can: 120001 is one over the top price,
// while 7000 is a legal price that only leaves no car at 6000.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenCatalog,
    ::testing::Values(
        Breakage{"five cars", [](CatalogContent& c) { c.cars.pop_back(); }, "fewer than 6 cars"},
        Breakage{"a name twice", [](CatalogContent& c) { c.cars[1].name = c.cars[0].name; },
                 "name used twice"},
        Breakage{"too dear", [](CatalogContent& c) { c.cars[5].price = 120001; },
                 "price outside 6000..120000"},
        Breakage{"no cheap car", [](CatalogContent& c) { c.cars[0].price = 7000; },
                 "prices do not run from 6000 to 120000"},
        Breakage{"no statistic", [](CatalogContent& c) { c.cars[2].weight = 0; },
                 "statistic is not above 0"},
        Breakage{"flanges swapped",
                 [](CatalogContent& c) { std::swap(c.cars[3].MinFlange, c.cars[3].MaxFlange); },
                 "flange limits out of order"},
        Breakage{"unknown model", [](CatalogContent& c) { c.cars[4].CarID = 99; },
                 "CarID has no model"},
        Breakage{"two roofs", [](CatalogContent& c) { c.cars[0]._Roof.resize(2); },
                 "_Roof: fewer than 3 options"},
        Breakage{"paid stock spoiler", [](CatalogContent& c) { c.cars[1].Spoiler[0].Price = 10; },
                 "Spoiler: option 0 is not free"},
        Breakage{"a nameless roof", [](CatalogContent& c) { c.cars[2]._Roof[1].name.clear(); },
                 "_Roof: option 1 has no name"},
        Breakage{"an id twice", [](CatalogContent& c) { c.cars[0].Brake_Sets[2].id = 1; },
                 "id 1 used twice"},
        Breakage{"every car has lamps",
                 [](CatalogContent& c) {
                   for (auto& car : c.cars) {
                     // Works only while the first car has headlight options itself; otherwise the
                     // empty lists would stay empty.
                     if (car._HeadLights.empty()) car._HeadLights = c.cars[0]._HeadLights;
                   }
                 },
                 "no car without headlight options"},
        Breakage{"five rear sets", [](CatalogContent& c) { c.Wheel_Sets1.resize(5); },
                 "Wheel_Sets1: fewer than 6 wheel sets"},
        Breakage{"no caliper place", [](CatalogContent& c) { c.Wheel_Sets[3].BrakePos = 0; },
                 "BrakePos not above 0"},
        Breakage{"paid stock wheels", [](CatalogContent& c) { c.Wheel_Sets[0].Price = 100; },
                 "set 0 is not free"}),
    [](const auto& param) {
      std::string n = param.param.what;
      // gtest takes only letters, digits and underscores in a parameter's name, so "a name twice"
      // becomes a_name_twice. Names must stay distinct after this. The cast keeps isalnum from
      // getting a negative char, which is undefined.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// A car's handling block reaches the car as the race builds it, before its scene starts.
TEST(CatalogContent, ACarsHandlingValuesReachTheBuiltCar) {
  testing::TestScene t;
  // A copy, because the catalog returned by shipped() is gone at the end of this statement.
  CarContent car = shipped().cars.front();
  // Front and rear grip differ, so swapping the axles would show.
  car.handling.frontGrip = 1.1f;
  car.handling.rearGrip = 0.85f;
  car.handling.spring = 50000;
  car.handling.damper = 4100;
  car.handling.steerLock = 31;
  auto& built = race::buildRaceCar(t.scene, car, {0, 0.5f, 0}, {});
  std::vector<vehicle::WheelCollider*> wheels;
  built.object().getComponentsInChildren<vehicle::WheelCollider>(wheels);
  // Without this count, a car with no wheels would pass the loop below unchecked.
  ASSERT_EQ(wheels.size(), 4u);
  for (const vehicle::WheelCollider* w : wheels) {
    EXPECT_FLOAT_EQ(w->tyre.sidewaysGrip, w->isFront ? 1.1f : 0.85f);
    EXPECT_FLOAT_EQ(w->spring, 50000);
    EXPECT_FLOAT_EQ(w->damper, 4100);
  }
  EXPECT_FLOAT_EQ(built.steerAngle, 31);
}

TEST(CatalogContent, UnreadableTextSaysWhy) {
  CatalogContent c;
  std::string error;
  // Valid JSON, but an array at the top where an object is needed.
  EXPECT_FALSE(parseCatalog("[1, 2]", c, error));
  EXPECT_FALSE(error.empty());
  // The car has a name and nothing else, and the error must name the missing field.
  EXPECT_FALSE(
      parseCatalog(R"({"cars": [{"name": "A"}], "Wheel_Sets": [], "Wheel_Sets1": []})", c, error));
  EXPECT_NE(error.find("price"), std::string::npos) << error;
  // Whole numbers in 32-bit range only: a wrapped CarID or price would address a wrong model.
  for (const char* id : {"1e12", "2.5", "-3000000000", "9223372036854775808"}) {
    // The number is spliced in bare, and the second piece closes the car's brace. The ids are too
    // large, fractional, below -2147483648, and one past the largest 64-bit signed value.
    std::string text = std::string(R"({"cars": [{"name": "A", "price": 6000, "CarID": )") + id +
                       R"(}], "Wheel_Sets": [], "Wheel_Sets1": []})";
    EXPECT_FALSE(parseCatalog(text, c, error)) << id;
    EXPECT_NE(error.find("CarID"), std::string::npos) << error;
  }
  // The value counts, not the spelling: 1e9 is whole and below 2147483647. Empty wheel lists parse
  // too, as the minimum counts are left to catalogProblems.
  EXPECT_TRUE(parseCatalog(
      R"({"cars": [{"name": "A", "price": 6000, "CarID": 1e9}], "Wheel_Sets": [], "Wheel_Sets1": []})",
      c, error))
      << error;
  EXPECT_EQ(c.cars[0].CarID, 1'000'000'000);
  EXPECT_FALSE(loadCatalogFile("/nonexistent/catalog.json", c, error));
}

}  // namespace
}  // namespace cs::scenes::content
