// Wheels per axle, brakes, and the placement rule the stance sliders share: anchors, camber,
// flange and the calipers that follow the wheels.

#include "platform/core/math.h"
#include "tuning/tuning_shop.h"
#include "tuning_fixture.h"

namespace cs::test {
namespace {

// Drives the wheel, brake and stance pages of the shop and checks where the wheels and calipers
// end up, what is shown and what is stored. Sliders and browsing change only the car on screen,
// while saving, buying or fitting writes the store under the current slot. Most tests follow that
// split: they preview something, leave or browse on, and expect the stored state back. Rotations
// are compared by the angle between them, with a small tolerance.
bool sameRotation(const SceneObject* o, Vec3 euler) {
  return angleBetween(o->transform().rotation(), Quat::euler(euler)) < 0.01f;
}

float localX(const SceneObject* o) {
  return o->transform().localPosition().x;
}

class WheelsAndStance : public TuningTest {};

// The caliper's side offset is the wheel's offset divided by brakePos: 0.9 / 1.0 = 0.9, and 0.9 /
// 1.2 = 0.75.
struct PlacementCase {
  float brakePos;
  float caliperX;
};

TEST_F(WheelsAndStance, CamberAndFlangePlaceWheelsAndCalipers) {
  const PlacementCase cases[] = {{1.0f, 0.9f}, {1.2f, 0.75f}};
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.brakePos);
    g.store.deleteAll();
    // BrakePos is set during setup, so it is in place before the car's wheels and calipers are
    // first placed.
    Menu& m = start([&](Menu& mm) { mm.Wheel_Sets[0].BrakePos = c.brakePos; });
    VehicleSetting& v = g.car(0);
    const WheelSetsFront& f = m.Wheel_Sets[0];
    tuningShopOf(m).SetFrontCambersBySlider(&slider(5));
    tuningShopOf(m).SetFrontFlangeBySlider(&slider(0.9f));
    // Wheels rest at a yaw of -120. Camber is added with opposite signs on the two sides, and the
    // offsets below are mirrored in the same way.
    EXPECT_TRUE(sameRotation(f.FRwheel, {0, -120, 5}));
    EXPECT_TRUE(sameRotation(f.FLwheel, {0, -120, -5}));
    EXPECT_FLOAT_EQ(localX(f.FRwheel), 0.9f);
    EXPECT_FLOAT_EQ(localX(f.FLwheel), -0.9f);
    EXPECT_NEAR(localX(v.FRbrake), c.caliperX, 1e-5f);
    EXPECT_NEAR(localX(v.FLbrake), -c.caliperX, 1e-5f);
    // Calipers lean the other way from their wheel.
    EXPECT_TRUE(sameRotation(v.FLbrake, {180, -120, 5}));
    EXPECT_TRUE(sameRotation(v.FRbrake, {180, -120, -5}));
    // The caliper keeps its own height; its depth follows the wheel.
    EXPECT_FLOAT_EQ(v.FRbrake->transform().localPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(v.FRbrake->transform().localPosition().z,
                    f.FRwheel->transform().localPosition().z);
  }
}

TEST_F(WheelsAndStance, AFrontCamberChangeAlsoReplacesTheRearCalipers) {
  Menu& m = start();  // rear set 0 has BrakePos 4
  VehicleSetting& v = g.car(0);
  tuningShopOf(m).SetRearFlangeBySlider(&slider(0.8f));
  tuningShopOf(m).SetFrontCambersBySlider(&slider(3));
  // The rear calipers belong at 0.8 / 4 = 0.2 and must still be there after the front change.
  // Their lean stays 0, since the front camber of 3 is not theirs.
  EXPECT_NEAR(localX(v.RRbrake), 0.2f, 1e-5f);
  EXPECT_NEAR(localX(v.RLbrake), -0.2f, 1e-5f);
  EXPECT_TRUE(sameRotation(v.RLbrake, {180, -120, 0}));
}

TEST_F(WheelsAndStance, UnsavedCamberComesBackFromTheStoreWhenBrowsingWheels) {
  // Stored before the start, so the car loads 2 and the slider's 8 exists only on the car.
  g.store.setFloat("_FrontCamber0", 2);
  Menu& m = start();
  tuningShopOf(m).SetFrontCambersBySlider(&slider(8));
  tuningShopOf(m).SwitchWheelMode(1);
  // A step of 0 stays on the same set but still runs the browsing code, which reads the camber
  // again from the store.
  tuningShopOf(m).NextWheel(0);
  EXPECT_EQ(g.car(0).FrontCamber, 2);
  EXPECT_TRUE(sameRotation(m.Wheel_Sets[0].FRwheel, {0, -120, 2}));
}

TEST_F(WheelsAndStance, SaveFlangeStoresTheFourValuesOfTheSlot) {
  g.own({0, 1});
  Menu& m = start();
  m.NextPlayerCar(1);
  tuningShopOf(m).SetFrontCambersBySlider(&slider(-4));
  tuningShopOf(m).SetRearCambersBySlider(&slider(6));
  tuningShopOf(m).SetFrontFlangeBySlider(&slider(0.8f));
  tuningShopOf(m).SetRearFlangeBySlider(&slider(0.85f));
  EXPECT_FALSE(g.store.hasKey("_FrontCamber1"));  // nothing stored until saved
  tuningShopOf(m).SaveFlange();
  // The last digit of each key is the slot, here 1; the slot 0 key must stay absent.
  EXPECT_FLOAT_EQ(g.store.getFloat("1Tuning1"), 0.8f);
  EXPECT_FLOAT_EQ(g.store.getFloat("2Tuning1"), 0.85f);
  EXPECT_FLOAT_EQ(g.store.getFloat("_FrontCamber1"), -4);
  EXPECT_FLOAT_EQ(g.store.getFloat("_RearCamber1"), 6);
  EXPECT_FALSE(g.store.hasKey("_FrontCamber0"));
}

TEST_F(WheelsAndStance, WheelSetsBrowsePerAxleAndAreOwnedByEveryCar) {
  g.own({0, 1});
  Menu& m = start();
  const Customization_GUI& c = m.menuGUI.CustomizationMenu;
  // Mode 2 browses the rear axle and mode 1 the front, so the front index has to stay at 0
  // throughout.
  tuningShopOf(m).SwitchWheelMode(2);
  tuningShopOf(m).NextWheel(1);
  tuningShopOf(m).NextWheel(1);  // past the last rear set: back to the first
  EXPECT_EQ(g.car(0).RearCurrentWH, 0);
  EXPECT_EQ(g.car(0).FrontCurrentWH, 0);
  tuningShopOf(m).NextWheel(1);
  EXPECT_EQ(g.text(m.menuGUI.WheelPrice), "$5000");
  m.wallet.setCoins(5000);
  tuningShopOf(m).BuyNewWheel();
  EXPECT_EQ(m.wallet.coins(), 0);
  // The fitted set is stored for the slot, while the purchase is stored once for all cars. That is
  // why slot 1 is offered the select button for this set without paying.
  EXPECT_EQ(g.store.getInt("2CurrentWheels0"), 1);
  EXPECT_EQ(g.store.getInt("2BoughtWheel21"), 1);

  m.NextPlayerCar(1);
  tuningShopOf(m).SwitchWheelMode(2);
  tuningShopOf(m).NextWheel(1);
  EXPECT_FALSE(shown(c.WheelBuyButton));
  EXPECT_TRUE(shown(c.WheelSelectButton));
  tuningShopOf(m).SetWheel();
  EXPECT_EQ(g.store.getInt("2CurrentWheels1"), 1);
}

TEST_F(WheelsAndStance, FittingAWheelSetNeedsItBought) {
  Menu& m = start();
  tuningShopOf(m).SwitchWheelMode(1);
  tuningShopOf(m).NextWheel(1);
  // The set is only previewed, so fitting it must leave the stored choice at 0.
  tuningShopOf(m).SetWheel();
  EXPECT_EQ(g.store.getInt("1CurrentWheels0"), 0);
  // Leaving the page drops the preview: the index and the visible wheels both return to set 0.
  tuningShopOf(m).CheckBuyOrNoutBuyWheel(m.menuGUI.CustomizationMenu.WheelBuyButton);
  EXPECT_EQ(g.car(0).FrontCurrentWH, 0);
  EXPECT_TRUE(shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_FALSE(shown(m.Wheel_Sets[1].FrontWheelSet));
}

TEST_F(WheelsAndStance, ModeZeroCopiesTheRearSetIntoTheFrontCatalog) {
  Menu& m = start([](Menu& mm) {
    // Three rear sets against two front ones.
    SceneObject& r = mm.scene().create("rear2");
    mm.Wheel_Sets1.push_back({"Rim 2", 5000, &r, false, 22, 1, &mm.scene().create("R", &r),
                              &mm.scene().create("L", &r)});
  });
  tuningShopOf(m).SwitchWheelMode(2);
  tuningShopOf(m).NextWheel(2);
  ASSERT_EQ(g.car(0).RearCurrentWH, 2);
  // The rear index is carried over to the front list, which is shorter, so it must be wrapped
  // before use: 2 % 2 = 0.
  tuningShopOf(m).SwitchWheelMode(0);
  EXPECT_EQ(g.car(0).FrontCurrentWH, 0);  // 2 wrapped into two front sets
  // Taken before browsing and buying in mode 0, where neither call may change the balance or
  // either axle.
  int coins = m.wallet.coins();
  tuningShopOf(m).NextWheel(1);
  tuningShopOf(m).BuyNewWheel();
  EXPECT_EQ(m.wallet.coins(), coins);
  EXPECT_EQ(g.car(0).FrontCurrentWH, 0);
  EXPECT_EQ(g.car(0).RearCurrentWH, 2);
}

TEST_F(WheelsAndStance, BrakesPreviewBuyFitAndRestore) {
  Menu& m = start();
  const Customization_GUI& c = m.menuGUI.CustomizationMenu;
  tuningShopOf(m).SetBrake(5);  // not a brake set of this car: ignored
  EXPECT_EQ(g.car(0).CurrentTunNum[kBrakeSlot], 0);
  tuningShopOf(m).SetBrake(-1);
  EXPECT_EQ(g.car(0).CurrentTunNum[kBrakeSlot], 0);

  tuningShopOf(m).SetBrake(1);
  // Brake textures are numbered 300 + index in this garage, so 301 is the previewed set and 300
  // the stock one.
  EXPECT_EQ(m.Brake_Material->mainTexture().id, 301u);
  EXPECT_TRUE(shown(c.BrakeBuyButton));
  tuningShopOf(m).SelectBrake();
  EXPECT_EQ(g.store.getInt("3CurrentsTunInts0"), 0);  // not bought
  // Leaving without a purchase puts the fitted texture back. The same call after the purchase
  // below keeps 301, because set 1 is then the fitted one.
  tuningShopOf(m).CheckBuyOrNoutBuyBrake();
  EXPECT_EQ(m.Brake_Material->mainTexture().id, 300u);

  tuningShopOf(m).SetBrake(1);
  m.wallet.setCoins(5000);
  tuningShopOf(m).BuyNewBrake();
  EXPECT_EQ(m.wallet.coins(), 0);
  // Buying does two things at once: it records ownership and fits the set, so SelectBrake is not
  // needed afterwards.
  EXPECT_EQ(g.store.getInt("4Tuning301"), 1);
  EXPECT_EQ(g.store.getInt("3CurrentsTunInts0"), 1);
  tuningShopOf(m).CheckBuyOrNoutBuyBrake();
  EXPECT_EQ(m.Brake_Material->mainTexture().id, 301u);
}

}  // namespace
}  // namespace cs::test
