// Putting the selected car on stage as tuned, and a catalog car in the shop in its stock look.

#include <gtest/gtest.h>

#include "garage_fixture.h"
#include "platform/core/log.h"

namespace cs::test {
namespace {

// Compares by distance, because positions such as 0.03 - 0.05 are not exact in floats.
bool near(Vec3 a, Vec3 b) {
  return (a - b).length() < 1e-4f;
}

TEST(TuningLoad, SlotWithoutKeysGetsTheDefaultsAndWritesThemBack) {
  GarageFixture g;
  // These values are set before the scene starts, so they stand in the catalog when loading finds
  // no stored key for the slot.
  g.configure = [](Menu& m) {
    m.vehicleSetting[0].enginetorque = 350;
    m.vehicleSetting[0].FrontCamber = 1.5f;
  };
  Menu& m = g.start();
  VehicleSetting& c = g.car(0);
  EXPECT_EQ(c.FuelFloat, 100);
  for (int s = 0; s < kTunSlotCount; ++s) {
    EXPECT_EQ(c.CurrentTunNum[size_t(s)], 0);
    // The trailing 0 is the slot and the leading number the part family, so each family must have
    // its default stored.
    EXPECT_TRUE(g.store.hasKey(std::to_string(s) + "CurrentsTunInts0")) << s;
  }
  EXPECT_EQ(c.Smoothness, 0);
  EXPECT_EQ(c.Metallic, 0);
  EXPECT_EQ(m.WindowMaterial->getColor("_ReflectColor"), Color::white());
  EXPECT_EQ(m.Burnout_Material->getColor("_TintColor"), Color(1, 1, 1, 0.2f));
  EXPECT_EQ(c.Car_Material->color(), Color::white());
  EXPECT_EQ(store::getColor(g.store, "_Color0"), Color::white());
  EXPECT_EQ(c.FrontCurrentWH, 0);
  EXPECT_TRUE(g.shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_FALSE(g.shown(m.Wheel_Sets[1].FrontWheelSet));
  // Prefix 1 is the front flange and 2 the rear; without a key both start at the car's minimum.
  EXPECT_FLOAT_EQ(g.store.getFloat("1Tuning0"), c.MinFlange);
  EXPECT_FLOAT_EQ(g.store.getFloat("2Tuning0"), c.MinFlange);
  EXPECT_FLOAT_EQ(g.store.getFloat("_enginetorque0"), 350);
  for (const char* k : {"_ManualLevel0", "_manualthreesold0", "_torquelevel0", "_WeightLevel0"}) {
    EXPECT_TRUE(g.store.hasKey(k)) << k;
  }
  // Not every missing value is written back: these two keys stay absent after loading.
  EXPECT_FALSE(g.store.hasKey("_RPM0"));
  EXPECT_FALSE(g.store.hasKey("_RPMlevel0"));
  EXPECT_EQ(c.FrontCamber, 1.5f);  // camber as held in memory
  EXPECT_EQ(g.store.getInt("_CurrentSuspNum0"), 0);
  EXPECT_TRUE(g.store.hasKey("1_CurrentSuspNum"));
  // Sell button hidden on slot 0; names of the fitted parts.
  EXPECT_FALSE(g.shown(m.menuGUI.SELLbtn));
  EXPECT_EQ(g.text(m.menuGUI.PlayerCarName), "Car 0(1/4)");
  EXPECT_EQ(g.text(m.menuGUI.WheelName), "Rim 0");
  EXPECT_EQ(g.text(m.menuGUI.SpoilerName), "Spoiler 0");
  EXPECT_EQ(g.text(m.menuGUI.BrakeName), "Brakes 0");
  EXPECT_EQ(g.text(m.menuGUI.SuspName), "Susp 0");
  EXPECT_EQ(g.text(m.menuGUI.SteerName), "Steer 0");
}

// Fills slot 1 with values that differ from the defaults and follows each one to the material,
// part, label or slider that shows it. The keys go into the store before start, because loading
// reads them there.
TEST(TuningLoad, StoredChoicesAreFitted) {
  GarageFixture g;
  g.own({0, 1});
  g.store.setInt("CurrentCar", 1);
  // N is the slot number that ends the keys. Here it equals the catalog number too, since slot 1
  // holds car 1.
  const int N = 1;
  auto k = [](const std::string& a, int b) { return a + std::to_string(b); };
  for (int s = 0; s < kTunSlotCount; ++s)
    g.store.setInt(std::to_string(s) + k("CurrentsTunInts", N), 1);
  g.store.setFloat(k("CarOil", N), 37);
  g.store.setFloat(k("Smoothn", N), 0.6f);
  g.store.setFloat(k("Met", N), 0.3f);
  store::setColor(g.store, k("_ColorBurnout", N), Color(1, 0, 0, 1));
  store::setColor(g.store, k("_ReflectColor", N), Color(0, 0, 1, 1));
  store::setColor(g.store, k("_Color", N), Color(0, 1, 0, 1));
  g.store.setInt("1CurrentWheels1", 1);
  g.store.setInt("2CurrentWheels1", 1);
  g.store.setInt("1RightSteer", 1);
  g.store.setFloat("_RPMlevel1", 2);
  g.store.setFloat("_torquelevel1", 3);
  // Front and rear flanges differ, so a mix-up of the two axles would show.
  g.store.setFloat("1Tuning1", 0.85f);
  g.store.setFloat("2Tuning1", 0.8f);
  Menu& m = g.start();
  VehicleSetting& c = g.car(1);
  const MenuGUI& gui = m.menuGUI;

  EXPECT_EQ(g.text(gui.SellPrice), "$7500");
  EXPECT_TRUE(g.shown(gui.SELLbtn));
  EXPECT_EQ(c.FuelFloat, 37);
  // The smoothness key ends up in the material's _LightThreshold property.
  EXPECT_FLOAT_EQ(c.Car_Material->getFloat("_LightThreshold"), 0.6f);
  EXPECT_FLOAT_EQ(c.Car_Material->getFloat("_Metallic"), 0.3f);
  // Texture 501 belongs to option 1; the stock look in the shop test below expects 500.
  EXPECT_EQ(c.Car_Material->mainTexture().id, 501u);
  EXPECT_EQ(c.Car_Material->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(c.Buyed_Color, Color(0, 1, 0, 1));
  EXPECT_EQ(m.WindowMaterial->getColor("_ReflectColor"), Color(0, 0, 1, 1));
  // The colour was stored with alpha 1, yet the material gets 0.2: loading takes the red, green
  // and blue and fixes the alpha.
  EXPECT_EQ(m.Burnout_Material->getColor("_TintColor"), Color(1, 0, 0, 0.2f));
  EXPECT_EQ(m.Brake_Material->mainTexture().id, 301u);
  for (auto* part : {c.Spoiler[1]._Spoiler, c._RearBumpers[1].Obj, c._Roof[1].Roof_Object,
                     c.SteerWheels[1]._SteerWheel, c._HeadLights[1].Headlight_Object,
                     c.Susp_Sets[1].SuspSet, c._Datchiks[1].Datchik_Object}) {
    EXPECT_TRUE(g.shown(part)) << part->name();
  }
  // The stock parts must be hidden as well, or two parts of one family would overlap on the car.
  for (auto* part : {c.Spoiler[0]._Spoiler, c._RearBumpers[0].Obj, c._Roof[0].Roof_Object,
                     c.SteerWheels[0]._SteerWheel, c._HeadLights[0].Headlight_Object,
                     c.Susp_Sets[0].SuspSet, c._Datchiks[0].Datchik_Object}) {
    EXPECT_FALSE(g.shown(part)) << part->name();
  }
  // Suspension 1 lowers the body by 0.05 and is handed to the race as its row.
  EXPECT_TRUE(near(c.BodyTransform->transform().localPosition(), Vec3(0, -0.02f, 0)));
  EXPECT_EQ(g.store.getInt("_CurrentSuspNum1"), 1);
  // This key has no slot number at its end: slot 0 writes the same name in the defaults test. It
  // holds the drop itself, 0.05, which takes the body from 0.03 to -0.02.
  EXPECT_FLOAT_EQ(g.store.getFloat("1_CurrentSuspNum"), 0.05f);
  EXPECT_TRUE(c.IsRightSteer);
  // Right-hand steering is shown by mirroring the interior along x.
  EXPECT_EQ(c.Interior->transform().localScale(), Vec3(-1, 1, 1));
  // The bars are 75 wide per level: the stored level 2 gives 150 and level 3 gives 225.
  EXPECT_EQ(g.rectSize(m.OneStat), Vec2(150, 100));
  EXPECT_EQ(g.rectSize(m.TwoStat), Vec2(225, 100));
  EXPECT_EQ(g.rectSize(m.ThreeStat), Vec2(75, 100));
  // Wheel set 1 front and rear, on the car's wheel places, at the stored flanges.
  EXPECT_TRUE(g.shown(m.Wheel_Sets[1].FrontWheelSet));
  EXPECT_FALSE(g.shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_EQ(g.text(gui.WheelName), "Rim 1");
  const WheelSetsFront& front = m.Wheel_Sets[1];
  const WheelSetsRear& rear = m.Wheel_Sets1[1];
  // Right wheels sit at plus the flange and left wheels at minus the flange.
  EXPECT_FLOAT_EQ(front.FRwheel->transform().localPosition().x, 0.85f);
  EXPECT_FLOAT_EQ(front.FLwheel->transform().localPosition().x, -0.85f);
  EXPECT_FLOAT_EQ(rear.RRwheel->transform().localPosition().x, 0.8f);
  // World positions are read here, since they show that the shared wheel set was moved to this
  // car's wheel places.
  EXPECT_FLOAT_EQ(front.FLwheel->transform().position().z, 1.3f);
  EXPECT_FLOAT_EQ(rear.RLwheel->transform().position().z, -1.2f);
  // Set 1's divisor is 0, which counts as 1: the caliper sits at the wheel's x.
  EXPECT_FLOAT_EQ(c.FRbrake->transform().localPosition().x, 0.85f);
  EXPECT_FLOAT_EQ(c.FRbrake->transform().localPosition().y, 0.25f);
  EXPECT_FLOAT_EQ(g.slider(gui.FrontFlange), 0.85f);
  EXPECT_FLOAT_EQ(g.slider(gui.RearFlange), 0.8f);
  EXPECT_FLOAT_EQ(g.slider(gui.SmoothnessSlider), 0.6f);
  EXPECT_FLOAT_EQ(g.slider(gui.MetallicSlider), 0.3f);
}

TEST(TuningLoad, CalipersDivideByTheWheelSetsDivisor) {
  GarageFixture g;
  g.store.setFloat("1Tuning0", 0.8f);
  g.store.setFloat("2Tuning0", 0.8f);
  Menu& m = g.start();
  // The same flange of 0.8 gives 0.4 at the front and -0.2 at the rear left, so each axle must use
  // its own divisor and each side its own sign.
  EXPECT_FLOAT_EQ(g.car(0).FRbrake->transform().localPosition().x, 0.8f / 2.0f);
  EXPECT_FLOAT_EQ(g.car(0).RLbrake->transform().localPosition().x, -0.8f / 4.0f);
  EXPECT_FLOAT_EQ(g.slider(m.menuGUI.FrontFlange), 0.8f);
}

TEST(TuningLoad, AFreshCarIsPaintedWhiteAndOwnsWhite) {
  GarageFixture g;
  g.start();
  // The material started blue-grey; white is what was painted and stored.
  EXPECT_EQ(g.car(0).Buyed_Color, Color::white());
}

TEST(TuningLoad, OutOfRangeIndicesReadAsZeroAndAreCorrected) {
  GarageFixture g;
  // One index lies above the range and the next below it, so both ends are checked, and 9 does the
  // same for the wheel sets.
  g.store.setInt("0CurrentsTunInts0", 5);
  g.store.setInt("6CurrentsTunInts0", -1);
  g.store.setInt("1CurrentWheels0", 9);
  // The capture must exist before start, because the message is logged while the car loads.
  log::Capture logged;
  Menu& m = g.start();
  EXPECT_EQ(g.car(0).CurrentTunNum[0], 0);
  // The corrected 0 is stored too, so the bad index does not come back at the next load.
  EXPECT_EQ(g.store.getInt("0CurrentsTunInts0"), 0);
  EXPECT_EQ(g.store.getInt("6CurrentsTunInts0"), 0);
  EXPECT_EQ(g.car(0).FrontCurrentWH, 0);
  EXPECT_TRUE(g.shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_TRUE(g.shown(g.car(0).Spoiler[0]._Spoiler));
  EXPECT_TRUE(logged.contains("outside"));
}

TEST(TuningLoad, CarWithoutHeadlightsLeavesThemAlone) {
  GarageFixture g;
  // Slot 0 holds catalog car 2, so the key below still ends in 0.
  g.own({2});
  g.store.setInt("1CurrentsTunInts0", 1);
  log::Capture logged;
  Menu& m = g.start();
  // With no headlights to choose from, the stored choice of 1 has to read as 0.
  EXPECT_EQ(g.car(2).CurrentTunNum[1], 0);
  m.NextVehicle(2);  // the shop shows it too
  EXPECT_TRUE(g.shown(g.car(2).vehicle));
}

// Both slots hold catalog car 0 and so share one VehicleSetting. Its Bought flags must be worked
// out anew at each slot change, or one slot's purchases would appear in the other.
TEST(TuningLoad, BoughtFlagsNeverLeakBetweenSlotsOfOneCar) {
  GarageFixture g;
  g.own({0, 0});
  g.store.setInt("1_BoughtSpoiler101", 1);  // slot 1 bought spoiler 1
  g.store.setInt("1_BoughtRoof900", 0);     // and gave back the stock roof
  Menu& m = g.start();
  VehicleSetting& c = g.car(0);
  EXPECT_FALSE(c.Spoiler[1].Bought);
  m.NextPlayerCar(1);
  EXPECT_TRUE(c.Spoiler[1].Bought);
  // A stored 0 overrides the catalog's own flag, which is true for the stock roof.
  EXPECT_FALSE(c._Roof[0].Bought);
  m.NextPlayerCar(-1);
  EXPECT_FALSE(c.Spoiler[1].Bought);
  EXPECT_TRUE(c.Spoiler[0].Bought);  // the catalog's flag
  EXPECT_TRUE(c._Roof[0].Bought);
}

TEST(TuningLoad, TwoSlotsOfOneCarNeverShowTwoPartsOfAFamily) {
  GarageFixture g;
  g.own({0, 0});
  g.store.setInt("7CurrentsTunInts1", 1);  // slot 1 has roof 1, slot 0 roof 0
  g.store.setInt("5CurrentsTunInts1", 1);
  Menu& m = g.start();
  VehicleSetting& c = g.car(0);
  // Going to slot 1 and back first shows its parts on the shared car, so the return has to hide
  // them again.
  m.NextPlayerCar(1);
  m.NextPlayerCar(-1);
  EXPECT_TRUE(g.shown(c._Roof[0].Roof_Object));
  EXPECT_FALSE(g.shown(c._Roof[1].Roof_Object));
  EXPECT_FALSE(g.shown(c._Datchiks[1].Datchik_Object));
}

TEST(TuningLoad, CamberCarriesOverInMemoryUntilSaved) {
  GarageFixture g;
  g.own({0, 0});
  // Slot 1 has no camber key of its own, so after the step the shared car keeps the 5 read for
  // slot 0, unlike the Bought flags, which are reset.
  g.store.setFloat("_FrontCamber0", 5);
  Menu& m = g.start();
  m.NextPlayerCar(1);
  EXPECT_EQ(g.car(0).FrontCamber, 5);
}

TEST(ToCustomization, ShopShowsTheStockLookOfATunedCar) {
  GarageFixture g;
  // Each family is set to option 1, so whatever the shop fails to reset stands out against the
  // stock look.
  for (int s = 0; s < kTunSlotCount; ++s) g.store.setInt(std::to_string(s) + "CurrentsTunInts0", 1);
  g.store.setInt("1CurrentWheels0", 1);
  g.store.setInt("2CurrentWheels0", 1);
  store::setColor(g.store, "_Color0", Color(1, 0, 0, 1));
  g.store.setFloat("Smoothn0", 0.7f);
  g.store.setInt("0RightSteer", 1);
  Menu& m = g.start();
  // A copy of the entries taken before the shop opens, to compare with the store afterwards.
  auto before = g.store.entries();
  m.BackCar(1);  // the shop opens on catalog car 0, the player's own car
  VehicleSetting& e = g.car(0);
  EXPECT_EQ(e.Car_Material->color(), Color::white());
  EXPECT_EQ(e.Car_Material->getFloat("_LightThreshold"), 0);
  EXPECT_EQ(e.Car_Material->mainTexture().id, 500u);
  EXPECT_EQ(m.Brake_Material->mainTexture().id, 300u);
  // The stored right-hand steering would mirror the interior; the stock look has it unmirrored.
  EXPECT_EQ(e.Interior->transform().localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(near(e.BodyTransform->transform().localPosition(), Vec3(0, 0.03f, 0)));
  for (auto* part : {e.Spoiler[0]._Spoiler, e._RearBumpers[0].Obj, e._Roof[0].Roof_Object,
                     e.SteerWheels[0]._SteerWheel, e._HeadLights[0].Headlight_Object,
                     e.Susp_Sets[0].SuspSet, e._Datchiks[0].Datchik_Object}) {
    EXPECT_TRUE(g.shown(part)) << part->name();
  }
  for (auto* part : {e.Spoiler[1]._Spoiler, e._RearBumpers[1].Obj, e._Roof[1].Roof_Object,
                     e.SteerWheels[1]._SteerWheel, e._HeadLights[1].Headlight_Object,
                     e.Susp_Sets[1].SuspSet, e._Datchiks[1].Datchik_Object}) {
    EXPECT_FALSE(g.shown(part)) << part->name();
  }
  EXPECT_TRUE(g.shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_FALSE(g.shown(m.Wheel_Sets[1].FrontWheelSet));
  // The stock wheels stand at the smallest flange, and the front caliper at half of it because set
  // 0's front divisor is 2.
  EXPECT_FLOAT_EQ(m.Wheel_Sets[0].FRwheel->transform().localPosition().x, e.MinFlange);
  EXPECT_FLOAT_EQ(e.FRbrake->transform().localPosition().x, e.MinFlange / 2.0f);
  // Nothing is stored.
  auto after = g.store.entries();
  // Equal sizes must be certain before the loop indexes both lists with one counter.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].key, after[i].key);

  // Back in the garage the player's look returns.
  m.BackCar(0);
  // The shop changed the very objects the player's car uses, so returning must load the slot from
  // the store again.
  EXPECT_EQ(e.Car_Material->color(), Color(1, 0, 0, 1));
  EXPECT_TRUE(g.shown(e._Roof[1].Roof_Object));
  EXPECT_FALSE(g.shown(e._Roof[0].Roof_Object));
  EXPECT_TRUE(g.shown(m.Wheel_Sets[1].FrontWheelSet));
}

}  // namespace
}  // namespace cs::test
