// The driving options as the stored values hold them: what a replay of a recorded run applies,
// with no garage and no screens.

#include "options/driving_options.h"

#include <optional>

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "platform/vehicle/vehicle_settings.h"

namespace cs::options {
namespace {

struct Stored {
  const char* what;
  std::optional<int> controls, gears, assist;  // "2Settings", "3Settings", "4Settings"
  int chosenControls;                          // what the caller passes when none is stored
  bool automaticGear, counterSteerAssist;
};

void putStored(store::MemoryStore& s, const Stored& c) {
  if (c.controls) s.setInt("2Settings", *c.controls);
  if (c.gears) s.setInt("3Settings", *c.gears);
  if (c.assist) s.setInt("4Settings", *c.assist);
}

TEST(DrivingOptions, ReadFromTheStoredSettings) {
  const Stored cases[] = {
      {"nothing stored, touch", {}, {}, {}, 0, true, true},
      {"nothing stored, steering wheel chosen", {}, {}, {}, 2, true, false},
      {"stored wheel beats the chosen touch", 2, {}, {}, 0, true, false},
      {"stored touch beats the chosen wheel", 0, {}, {}, 2, true, true},
      {"gyro keeps the assist", 1, {}, {}, 0, true, true},
      {"assist turned on with the wheel", 2, {}, 1, 0, true, true},
      {"assist turned off with touch", 0, {}, 0, 0, true, false},
      {"manual gears", {}, 0, {}, 0, false, true},
      {"any other gear value is automatic", {}, 7, {}, 0, true, true},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    store::MemoryStore s;
    putStored(s, c);
    const DrivingOptions o = storedDrivingOptions(s, c.chosenControls);
    EXPECT_EQ(o.automaticGear, c.automaticGear);
    EXPECT_EQ(o.counterSteerAssist, c.counterSteerAssist);
  }
}

TEST(DrivingOptions, ApplyingOverwritesWhatTheProgramHad) {
  store::MemoryStore s;
  s.setInt("2Settings", 2);
  s.setInt("3Settings", 0);
  vehicle::VehicleSettings v;
  ASSERT_TRUE(v.useAutomaticGear && v.counterSteerAssist);
  applyStoredDrivingOptions(s, v);
  EXPECT_FALSE(v.useAutomaticGear);
  EXPECT_FALSE(v.counterSteerAssist);

  // A run with nothing stored drives with both on, whatever the program was set to.
  store::MemoryStore empty;
  applyStoredDrivingOptions(empty, v);
  EXPECT_TRUE(v.useAutomaticGear);
  EXPECT_TRUE(v.counterSteerAssist);
}

}  // namespace
}  // namespace cs::options
