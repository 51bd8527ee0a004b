/*
 * Pins the text of the profile's store keys and the way back from a key to its garage slot. The
 * first test builds keys from numbers; the second takes finished keys, reads the slot out of them
 * and renames them for another slot, which is what selling a car relies on. Saved profiles are
 * found by these exact texts, so a changed expectation here means that stored values are no longer
 * found.
 */
#include "profile/pref_keys.h"

#include <gtest/gtest.h>

namespace cs::keys {
namespace {

TEST(PrefKeys, NumberPiecesJoinWithoutSeparators) {
  struct Case {
    std::string built, expected;
  };
  const Case cases[] = {
      {currentsTunInts(3, 10), "3CurrentsTunInts10"},
      {boughtBrake(1, 2), "5Tuning2"},
      {frontFlange(5), "1Tuning5"},
      {rearFlange(0), "2Tuning0"},
      {carOil(12), "CarOil12"},
      {boughtCar(0), "0BoughtCar"},
      {boughtSpoiler(1, 12), "1_BoughtSpoiler12"},
      {boughtSpoiler(11, 2), "11_BoughtSpoiler2"},
      {datchik(2, 601), "2Datchik601"},
      {rightSteer(3), "3RightSteer"},
      {currentWheels(2, 4), "2CurrentWheels4"},
      {boughtWheel(1, 7), "1BoughtWheel7"},
      {currentSuspNum(3), "_CurrentSuspNum3"},
      {currentSuspLowering(), "1_CurrentSuspNum"},
      {highScore(2), "2HighScore"},
      {settings(0), "0Settings"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
  // Brake keys put 4 + slot in front. Without the 4, boughtBrake(1, 2) would be 1Tuning2, the same
  // key as frontFlange(2).
  EXPECT_NE(boughtBrake(1, 2), frontFlange(5));
}

TEST(PrefKeys, PerCarKeysNameTheirSlotAndMoveToAnother) {
  struct Case {
    std::string key;
    int slot;
    std::string movedToSlot1;
  };
  // Where the slot stands depends on the family: in front for 2_BoughtSpoiler101, at the end for
  // CarOil12. Tuning keys are told apart by their leading number: 1 and 2 have the slot at the
  // end, 6 means slot 6 - 4 = 2, and 3 belongs to no slot.
  const Case cases[] = {
      {"CarOil12", 12, "CarOil1"},
      {"3CurrentsTunInts10", 10, "3CurrentsTunInts1"},
      {"1CurrentWheels2", 2, "1CurrentWheels1"},
      {"2_BoughtSpoiler101", 2, "1_BoughtSpoiler101"},
      {"2Datchik600", 2, "1Datchik600"},
      {"6Tuning301", 2, "5Tuning301"},
      {"1Tuning2", 2, "1Tuning1"},
      {"2Tuning3", 3, "2Tuning1"},
      {"2RightSteer", 2, "1RightSteer"},
      {"2BoughtCar", 2, "1BoughtCar"},
      {"_RPMlevel4", 4, "_RPMlevel1"},
      {"_RPM4", 4, "_RPM1"},
      {"Met2", 2, "Met1"},
      {"_ColorBurnout2", 2, "_ColorBurnout1"},
      {"_CurrentSuspNum2", 2, "_CurrentSuspNum1"},
      // Not per car: left where they are.
      {"CurrentCar", -1, "CurrentCar"},
      {"PlayerCars", -1, "PlayerCars"},
      {"1_CurrentSuspNum", -1, "1_CurrentSuspNum"},
      {"1BoughtWheel3", -1, "1BoughtWheel3"},
      {"3Tuning2", -1, "3Tuning2"},
      {"2GarageTun", -1, "2GarageTun"},
      {"0HighScore", -1, "0HighScore"},
      {"SVbytes", -1, "SVbytes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slotOfCarKey(c.key), c.slot) << c.key;
    EXPECT_EQ(carKeyForSlot(c.key, 1), c.movedToSlot1) << c.key;
  }
}

}  // namespace
}  // namespace cs::keys
