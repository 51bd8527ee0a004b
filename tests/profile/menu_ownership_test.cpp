// The car shop, garage slots, selling and the race start.

#include <gtest/gtest.h>

#include <climits>

#include "garage_fixture.h"

namespace cs::test {
namespace {

// The step is reduced modulo the three catalog cars with a result that is never negative, and
// leaving a car hides it, so after each step exactly one of the three is shown.
TEST(MenuOwnership, ShopStepsWrapAroundTheCatalog) {
  struct Case {
    int from, step, want;
  };
  // From 0, a step of -4 gives -4, which wraps to 2. INT_MAX leaves 1 when divided by 3, so from 2
  // it lands on 0, and a plain int sum would overflow there. INT_MIN counts as 1 after wrapping,
  // so 1 becomes 2.
  const Case cases[] = {{0, -1, 2}, {2, 1, 0},       {1, 1, 2},      {0, -4, 2},
                        {1, 6, 1},  {2, INT_MAX, 0}, {1, INT_MIN, 2}};
  for (const Case& c : cases) {
    GarageFixture g;
    Menu& m = g.start();
    m.currentVehicleNumber = c.from;
    m.NextVehicle(c.step);
    EXPECT_EQ(m.currentVehicleNumber, c.want) << c.from << " " << c.step;
    EXPECT_EQ(m.currentVehicle, &m.vehicleSetting[size_t(c.want)]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.shown(g.car(i).vehicle), i == c.want);
    EXPECT_EQ(g.text(m.menuGUI.VehicleName), "Car " + std::to_string(c.want));
    EXPECT_EQ(g.text(m.menuGUI.VehiclePrice), "$" + std::to_string(20000 + 10000 * c.want));
  }
}

// General format keeps the fraction of 221.5 but prints whole values without a decimal point or
// trailing zeros, so 7000 is not "7000.000000".
TEST(MenuOwnership, ShopShowsTheStatisticsInGeneralFormat) {
  GarageFixture g;
  Menu& m = g.start();
  m.NextVehicle(1);
  EXPECT_EQ(g.text(m.menuGUI.speed), "max speed:221.5");
  EXPECT_EQ(g.text(m.menuGUI.rpm), "rpm:7000");
  EXPECT_EQ(g.text(m.menuGUI.torque), "brake torque:1500");
  EXPECT_EQ(g.text(m.menuGUI.weight), "weight:1200");
}

// Ownership keys and the in-memory record change inside BuyCar, while the new balance reaches the
// stored profile only through SaveAll. The stored coins are therefore read twice, before and after
// the second save.
TEST(MenuOwnership, BuyingWritesOwnershipAtOnceAndCoinsOnlyWithSaveAll) {
  GarageFixture g;
  g.storeSave(GarageSave{30000, 1, 0, 0, 4, {0}});
  Menu& m = g.start();
  m.SaveAll(false);
  m.NextVehicle(1);  // car 1 costs 30000: exactly the balance
  m.BuyCar();
  EXPECT_EQ(m.wallet.coins(), 0);
  EXPECT_EQ(g.text(m.CoinsText), "$0");
  EXPECT_EQ(g.store.getInt("PlayerCars"), 2);
  EXPECT_EQ(g.store.getInt("1BoughtCar"), 1);
  // The new car goes into slot 1, but buying does not select it: both the stored key and the
  // garage stay on slot 0.
  EXPECT_EQ(g.store.getInt("CurrentCar"), 0);
  EXPECT_EQ(m.garage().currentSlot(), 0);
  EXPECT_EQ(m.sv.BoughtCars, (std::vector<int>{0, 1}));
  EXPECT_EQ(g.text(m.menuGUI.FreeSlots), "2/4");
  EXPECT_FALSE(g.shown(m.menuGUI.DonatePanel));
  EXPECT_EQ(g.storedSave().Coins, 30000);
  m.SaveAll(false);
  EXPECT_EQ(g.storedSave().Coins, 0);
}

TEST(MenuOwnership, RefusedPurchaseShowsTheDonatePanelOnly) {
  struct Case {
    int coins;
    // The array behind each list lives as long as `cases`, because the list is initialised in
    // place there. Copying a Case out would not extend that lifetime.
    std::initializer_list<int> owned;
  };
  // One case per reason to refuse: 19999 is one coin short of car 0's price of 20000, while 100000
  // is plenty but four owned cars already fill the four slots.
  const Case cases[] = {{19999, {0}}, {100000, {0, 1, 2, 0}}};
  for (const Case& c : cases) {
    GarageFixture g;
    g.storeSave(GarageSave{c.coins, 1, 0, 0, 4, {0}});
    g.own(c.owned);
    Menu& m = g.start();
    m.BuyCar();
    EXPECT_TRUE(g.shown(m.menuGUI.DonatePanel));
    EXPECT_EQ(m.wallet.coins(), c.coins);
    EXPECT_EQ(g.text(m.CoinsText), "$" + std::to_string(c.coins));
    EXPECT_EQ(g.store.getInt("PlayerCars"), int(c.owned.size()));
    EXPECT_EQ(m.garage().cars().size(), c.owned.size());
  }
}

// Both slots point at one catalog entry and so share its scene objects. What differs is kept in
// store keys ending in the slot number, and has to be applied again whenever a slot comes on
// stage.
TEST(MenuOwnership, TheSameCarInTwoSlotsKeepsTwoConfigurations) {
  GarageFixture g;
  Menu& m = g.start();
  m.wallet.setCoins(50000);
  m.BuyCar();  // catalog car 0 again, into slot 1
  ASSERT_EQ(m.garage().cars()[1], m.garage().cars()[0]);
  g.store.setInt("0CurrentsTunInts1", 1);  // slot 1 fits spoiler 1
  m.NextPlayerCar(1);
  EXPECT_EQ(m.garage().currentSlot(), 1);
  EXPECT_TRUE(g.shown(g.car(0).Spoiler[1]._Spoiler));
  EXPECT_FALSE(g.shown(g.car(0).Spoiler[0]._Spoiler));
  // Stepping back must undo spoiler 1 on the shared car, and must not write slot 1's choice into
  // slot 0's key.
  m.NextPlayerCar(-1);
  EXPECT_TRUE(g.shown(g.car(0).Spoiler[0]._Spoiler));
  EXPECT_FALSE(g.shown(g.car(0).Spoiler[1]._Spoiler));
  EXPECT_EQ(g.store.getInt("0CurrentsTunInts0"), 0);
}

// The viewed slot and the selected car are separate: stepping onto an empty slot moves the first
// and leaves CurrentCar alone. Slot indices start at 0 and labels at 1, so index 2 reads
// "SLOT(3/4)".
TEST(MenuOwnership, EmptySlotsAreVisitedButNeverSelected) {
  GarageFixture g;
  g.own({0, 1});
  g.store.setInt("CurrentCar", 1);
  Menu& m = g.start();
  const MenuGUI& gui = m.menuGUI;
  m.NextPlayerCar(1);
  EXPECT_EQ(m.garage().currentSlot(), 2);
  EXPECT_EQ(g.text(gui.PlayerCarName), "SLOT(3/4)");
  EXPECT_TRUE(g.shown(gui.Slot));
  EXPECT_FALSE(g.shown(gui.OilBtn));
  EXPECT_FALSE(g.shown(gui.SELLbtn));
  EXPECT_FALSE(g.shown(gui.customizeVehicle));
  EXPECT_FALSE(g.shown(g.car(1).vehicle));
  // The wheel sets are objects apart from the car, so hiding the car alone would leave wheels
  // standing in an empty slot.
  EXPECT_FALSE(g.shown(m.Wheel_Sets[0].FrontWheelSet));
  EXPECT_FALSE(g.shown(m.Wheel_Sets1[0].RearWheelSet));
  EXPECT_EQ(g.store.getInt("CurrentCar"), 1);

  // Save-all on an empty slot still hands over the selected car.
  m.SaveAll(false);
  EXPECT_EQ(g.store.getInt("CurrentCarID"), 11);

  // BackCar(2) leaves the empty slot for the selected one, index 1, and brings back the car and
  // its buttons.
  m.BackCar(2);
  EXPECT_EQ(m.garage().currentSlot(), 1);
  EXPECT_FALSE(g.shown(gui.Slot));
  EXPECT_TRUE(g.shown(gui.SELLbtn));
  EXPECT_TRUE(g.shown(g.car(1).vehicle));
  EXPECT_EQ(g.text(gui.PlayerCarName), "Car 1(2/4)");

  m.NextPlayerCar(-1);
  EXPECT_EQ(m.garage().currentSlot(), 0);
  EXPECT_EQ(g.store.getInt("CurrentCar"), 0);
  EXPECT_FALSE(g.shown(gui.SELLbtn));
  m.NextPlayerCar(-1);  // wraps to the last slot, an empty one
  EXPECT_EQ(m.garage().currentSlot(), 3);
  EXPECT_EQ(g.text(gui.PlayerCarName), "SLOT(4/4)");
}

// Stepping wraps at the larger of the car count and the slot count, here 6. Wrapping at 4 would
// leave the cars at indices 4 and 5 out of reach, and the label uses the same total, "6/6" rather
// than "6/4".
TEST(MenuOwnership, MoreOwnedCarsThanSlotsAreAllReachableAndCountedPlainly) {
  GarageFixture g;
  g.own({0, 1, 2, 0, 1, 2});  // six cars, four slots
  Menu& m = g.start();
  EXPECT_EQ(g.text(m.menuGUI.FreeSlots), "6/6");
  EXPECT_EQ(g.textColor(m.menuGUI.FreeSlots), Color(1, 0, 0, 1));
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    m.NextPlayerCar(1);
    EXPECT_TRUE(m.garage().onOwnedSlot());
    visited.push_back(m.garage().currentSlot());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 0}));
  m.NextPlayerCar(-1);
  EXPECT_EQ(m.garage().currentSlot(), 5);
  EXPECT_EQ(g.text(m.menuGUI.PlayerCarName), m.garage().cars()[5]->name + "(6/6)");
}

// BackCar takes a code: 1 enters the shop and puts its catalog car on stage, 0 returns to the
// garage car, and an unknown code such as 7 changes nothing.
TEST(MenuOwnership, ShopAndBackShowTheRightCars) {
  GarageFixture g;
  g.own({1});
  Menu& m = g.start();
  m.BackCar(1);  // into the shop
  EXPECT_FALSE(g.shown(g.car(1).vehicle));
  EXPECT_TRUE(g.shown(g.car(0).vehicle));
  m.NextVehicle(2);
  EXPECT_TRUE(g.shown(g.car(2).vehicle));
  m.BackCar(0);  // out of the shop
  EXPECT_FALSE(g.shown(g.car(2).vehicle));
  EXPECT_TRUE(g.shown(g.car(1).vehicle));
  EXPECT_EQ(g.text(m.menuGUI.PlayerCarName), "Car 1(1/4)");
  m.BackCar(7);  // nothing
  EXPECT_TRUE(g.shown(g.car(1).vehicle));
}

TEST(MenuOwnership, ShopEnteredFromAnEmptySlotReturnsToTheSelectedCar) {
  GarageFixture g;
  g.own({0, 1});
  Menu& m = g.start();
  m.NextPlayerCar(3);  // slot 4 of 4, empty
  m.BackCar(1);
  m.wallet.setCoins(40000);
  m.NextVehicle(2);
  // Car 2 costs exactly the 40000 set above. It is added after the two owned cars, at index 2, not
  // in the viewed slot 3, and the selection stays at 0.
  m.BuyCar();
  EXPECT_EQ(g.store.getInt("CurrentCar"), 0);
  m.BackCar(0);
  EXPECT_EQ(m.garage().currentSlot(), 0);
  EXPECT_FALSE(g.shown(m.menuGUI.Slot));
  EXPECT_TRUE(g.shown(g.car(0).vehicle));
  EXPECT_EQ(g.text(m.menuGUI.PlayerCarName), "Car 0(1/4)");
}

// Yaw is -95 at the front against -120 at the rear, 25 degrees of steering. Camber is mirrored
// across the car: a front value of 4 rolls the right wheel by 4 and the left by -4. The brakes add
// a half turn about x and take the opposite roll sign to the wheel on their side.
TEST(MenuOwnership, GaragePoseTurnsTheFrontWheelsOnly) {
  GarageFixture g;
  g.store.setFloat("_FrontCamber0", 4);
  g.store.setFloat("_RearCamber0", -2);
  Menu& m = g.start();
  // Rotations are compared by the angle between them, since different Euler triples can describe
  // the same rotation.
  auto near = [](SceneObject* o, Vec3 euler) {
    return angleBetween(o->transform().rotation(), Quat::euler(euler)) < 0.01f;
  };
  EXPECT_EQ(g.car(0).FrontCamber, 4);
  EXPECT_TRUE(near(m.Wheel_Sets[0].FRwheel, Vec3(0, -95, 4)));
  EXPECT_TRUE(near(m.Wheel_Sets[0].FLwheel, Vec3(0, -95, -4)));
  EXPECT_TRUE(near(m.Wheel_Sets1[0].RRwheel, Vec3(0, -120, -2)));
  EXPECT_TRUE(near(m.Wheel_Sets1[0].RLwheel, Vec3(0, -120, 2)));
  EXPECT_TRUE(near(g.car(0).FLbrake, Vec3(180, -95, 4)));
  EXPECT_TRUE(near(g.car(0).FRbrake, Vec3(180, -95, -4)));
}

TEST(MenuOwnership, RaceStartNeedsFuel) {
  struct Case {
    float fuel;
    bool starts;
  };
  const Case cases[] = {{0.0f, false}, {0.5f, true}, {-1.0f, false}};
  for (const Case& c : cases) {
    GarageFixture g;
    g.store.setFloat("CarOil0", c.fuel);
    Menu& m = g.start();
    SceneObject& oilPanel = g.engine.scene()->create("oil");
    // Hidden first, so that finding it shown later can only come from the refused start.
    oilPanel.setActive(false);
    m.Camera->transform().setPosition(Vec3(9, 9, 9));
    m.SelectLevelNum(0);
    EXPECT_EQ(g.store.getInt("CurrentLevelNum"), 0);
    m.StartGame(&oilPanel);
    // Level 0 is scene 1, and -1 means that no load is pending.
    EXPECT_EQ(g.engine.pendingScene(), c.starts ? 1 : -1) << c.fuel;
    EXPECT_EQ(g.shown(&oilPanel), !c.starts);
    EXPECT_EQ(g.shown(m.menuGUI.LevelSelctPanel), c.starts);
    EXPECT_EQ(g.store.hasKey("CurrentCarID"), c.starts) << "save-all runs only for a start";
    EXPECT_EQ(g.store.hasKey("FirstAuth"), c.starts);
    // Refused, the camera heads for the fuel station's view.
    EXPECT_EQ(m.Camera->moving(), !c.starts);
    EXPECT_EQ(m.IsFistAuth, !c.starts);
    // StartGame only requests the scene; the next frame builds it. The garage's own state is
    // checked before that frame because a start replaces its scene.
    g.frame();
    EXPECT_EQ(g.racesBuilt, c.starts ? 1 : 0);
  }
}

// A level number no race scene has (set through the automation mode) starts nothing.
TEST(MenuOwnership, ARaceStartToALevelThatIsNoSceneIsIgnored) {
  struct Case {
    int level, scene;
  };
  // Level 0 is the control case that does start. Level 99 would be scene 100, which the fixture
  // does not have, and adding 1 to INT_MAX would overflow.
  for (const Case& c : {Case{0, 1}, Case{INT_MAX, -1}, Case{99, -1}}) {
    GarageFixture g;
    g.store.setFloat("CarOil0", 0.5f);
    Menu& m = g.start();
    SceneObject& oilPanel = g.engine.scene()->create("oil");
    m.SelectLevelNum(c.level);
    m.StartGame(&oilPanel);
    EXPECT_EQ(g.engine.pendingScene(), c.scene) << c.level;
    g.frame();
    EXPECT_EQ(g.racesBuilt, c.scene > 0 ? 1 : 0);
  }
}

// Selling slot 1 has to move each per-slot key of slot 2 down by one and delete the old one; a key
// left behind would give its settings to the next car bought into that slot.
TEST(MenuOwnership, SellingMovesLaterSlotsDownAndSavesAtOnce) {
  GarageFixture g;
  g.own({0, 1, 2});
  g.store.setInt("CurrentCar", 1);
  // Slot 1 (sold) and slot 2 (moves to 1) each have keys of their own.
  g.store.setFloat("CarOil1", 10);
  g.store.setInt("1_BoughtSpoiler101", 1);
  g.store.setFloat("CarOil2", 42);
  g.store.setInt("2_BoughtSpoiler101", 1);
  // The slot sits in a different place in each key family. Here the leading number drops with it,
  // 6 to 5, while in the next key the leading 8 stays and the ending goes from 2 to 1.
  g.store.setInt("6Tuning301", 1);
  g.store.setInt("8CurrentsTunInts2", 1);
  g.store.setFloat("_FrontCamber2", 3);
  store::setColor(g.store, "_Color2", Color(1, 0, 0, 1));
  Menu& m = g.start();
  m.SellCar();
  // A sale pays a quarter of the price: 6000 + 30000 / 4 = 13500.
  EXPECT_EQ(m.wallet.coins(), 6000 + 30000 / 4);
  EXPECT_EQ(g.store.getInt("PlayerCars"), 2);
  EXPECT_EQ(g.store.getInt("0BoughtCar"), 0);
  EXPECT_EQ(g.store.getInt("1BoughtCar"), 2);
  EXPECT_FALSE(g.store.hasKey("2BoughtCar"));
  // The moved value 42 replaces the sold car's 10.
  EXPECT_FLOAT_EQ(g.store.getFloat("CarOil1"), 42);
  EXPECT_FALSE(g.store.hasKey("CarOil2"));
  EXPECT_EQ(g.store.getInt("1_BoughtSpoiler101"), 1);
  // Both slots held 1 under this key, so only the missing old key shows that it was moved.
  EXPECT_FALSE(g.store.hasKey("2_BoughtSpoiler101"));
  EXPECT_EQ(g.store.getInt("5Tuning301"), 1);
  EXPECT_EQ(g.store.getInt("8CurrentsTunInts1"), 1);
  EXPECT_FLOAT_EQ(g.store.getFloat("_FrontCamber1"), 3);
  EXPECT_EQ(store::getColor(g.store, "_Color1"), Color(1, 0, 0, 1));
  EXPECT_FALSE(g.store.hasKey("_Color2"));
  // The selection moves to the previous slot and the profile is saved.
  EXPECT_EQ(m.garage().currentSlot(), 0);
  EXPECT_EQ(g.store.getInt("CurrentCar"), 0);
  EXPECT_EQ(m.garage().cars().size(), 2u);
  EXPECT_EQ(m.garage().cars()[1], &m.vehicleSetting[2]);
  EXPECT_EQ(g.storedSave().Coins, 6000 + 7500);
  EXPECT_EQ(g.text(m.menuGUI.FreeSlots), "2/4");
  EXPECT_FALSE(g.shown(g.car(1).vehicle));
  EXPECT_TRUE(g.shown(g.car(0).vehicle));
}

// Neither refusal may touch coins or ownership. The step of 2 from slot 0 reaches index 2, the
// first slot without a car.
TEST(MenuOwnership, SlotZeroAndEmptySlotsCannotBeSold) {
  GarageFixture g;
  g.own({0, 1});
  Menu& m = g.start();
  m.SellCar();  // slot 0
  m.NextPlayerCar(2);
  m.SellCar();  // an empty slot
  EXPECT_EQ(m.wallet.coins(), 6000);
  EXPECT_EQ(g.store.getInt("PlayerCars"), 2);
  EXPECT_EQ(m.garage().cars().size(), 2u);
}

}  // namespace
}  // namespace cs::test
