// Garage start, level and balances, save-all, pause, delete-saves.

#include <gtest/gtest.h>

#include "garage_fixture.h"
#include "platform/core/log.h"
#include "profile/stored_value.h"

namespace cs::test {
namespace {

TEST(MenuProfile, FreshStoreShowsTheStartValues) {
  GarageFixture g;
  Menu& m = g.start();
  const MenuGUI& gui = m.menuGUI;
  EXPECT_EQ(g.text(m.CoinsText), "$6000");
  // The bitcoin comes from the first start's level-up from 0 to 1, and so does the level shown
  // below.
  EXPECT_EQ(g.text(m.BitcoinsText), "1");
  EXPECT_EQ(g.text(m.PlayerLevelText[0]), "1");
  EXPECT_EQ(g.text(m.PlayerLevelText[1]), "1");
  EXPECT_EQ(g.text(m.ExpText), "0/150exp");
  EXPECT_EQ(g.text(gui.FreeSlots), "1/4");
  EXPECT_EQ(g.textColor(gui.FreeSlots), Color::white());
  EXPECT_TRUE(g.shown(gui.BeginerICON));
  EXPECT_FALSE(g.shown(gui.MasterICON));
  EXPECT_EQ(g.rectSize(m.LevelRect), Vec2(0, 22));
  EXPECT_EQ(m.garage().cars().size(), 1u);
  EXPECT_EQ(m.garage().cars()[0], &m.vehicleSetting[0]);
  // A text of catalog positions, one per owned car, separate from the list of numbers in the saved
  // record.
  EXPECT_EQ(m.Carssv.BoughtCars, "0");
  EXPECT_TRUE(g.shown(g.car(0).vehicle));
  // The first start's level-up is in the record at once; the car keys wait for a save-all.
  EXPECT_EQ(g.storedSave().Coins, 6000);
  EXPECT_EQ(g.storedSave().PlayerLevel, 1);
  EXPECT_EQ(g.storedSave().Bitcoins, 1);
  EXPECT_FALSE(g.store.hasKey("PlayerCars"));
}

TEST(MenuProfile, OneLevelPerStartAndTheCapAt99) {
  struct Case {
    int level, exp;
    int wantLevel, wantExp, wantBitcoins;
    std::string expText;
    int icon;  // 0 beginner, 1 old, 2 master
  };
  // A level costs level * 150 experience, and one start grants at most one level with one bitcoin.
  // At level 1, 700 leaves 700 - 150 = 550, which stays although the next level needs 300. Level 0
  // costs nothing, so it rises at once. 120 is cut to 99 without a bitcoin, while 99 with the full
  // 99 * 150 = 14850 is paid the bitcoin and stays at 99. Levels 10 and 19 show the old icon, 20
  // the master one.
  const Case cases[] = {
      {1, 150, 2, 0, 6, "0/300exp", 0},
      {1, 700, 2, 550, 6, "550/300exp", 0},
      {1, 30, 1, 30, 5, "30/150exp", 0},
      {0, 0, 1, 0, 6, "0/150exp", 0},
      {120, 0, 99, 0, 5, "max", 2},
      {99, 14850, 99, 0, 6, "max", 2},
      {9, 1350, 10, 0, 6, "0/1500exp", 1},
      {19, 0, 19, 0, 5, "0/2850exp", 1},
      {20, 100, 20, 100, 5, "100/3000exp", 2},
  };
  for (const Case& c : cases) {
    GarageFixture g;
    // Every case starts with 5 bitcoins, so a 6 afterwards shows that a level-up took place.
    g.storeSave(GarageSave{500, c.level, c.exp, 5, 4, {0}});
    Menu& m = g.start();
    SCOPED_TRACE(c.expText);
    EXPECT_EQ(m.PlayerLevel, c.wantLevel);
    EXPECT_EQ(m.Exp, c.wantExp);
    EXPECT_EQ(m.wallet.bitcoins(), c.wantBitcoins);
    EXPECT_EQ(g.text(m.ExpText), c.expText);
    EXPECT_EQ(g.text(m.PlayerLevelText[0]), std::to_string(c.wantLevel));
    SceneObject* icons[] = {m.menuGUI.BeginerICON, m.menuGUI.OldICON, m.menuGUI.MasterICON};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.shown(icons[i]), i == c.icon) << i;
  }
}

TEST(MenuProfile, ExperienceBarFillsSixHundredSeventyFivePerLevel) {
  GarageFixture g;
  g.storeSave(GarageSave{0, 2, 150, 0, 4, {0}});
  Menu& m = g.start();
  // The width is the experience divided by level / 4.5, here 150 / (2 / 4.5) = 337.5. Half of the
  // 300 needed at level 2 thus fills half of 675, and the full width is the same on every level
  // below the cap.
  EXPECT_FLOAT_EQ(g.rectSize(m.LevelRect).x, 150.0f / (2.0f / 4.5f));
  EXPECT_FLOAT_EQ(g.rectSize(m.LevelRect).y, 22.0f);
}

TEST(MenuProfile, StoredSlotCountTakesEffectOnlyAboveThree) {
  struct Case {
    const char* json;
    int want;
  };
  // Counts up to 3 fall back to the default of 4. A missing member reads as 0 and so takes the
  // same path.
  const Case cases[] = {{R"({"GarageSlots":3})", 4},
                        {R"({"GarageSlots":0})", 4},
                        {R"({"Coins":5})", 4},
                        {R"({"GarageSlots":6})", 6}};
  for (const Case& c : cases) {
    GarageFixture g;
    // Stored as JSON text because a GarageSave writes all its members and could not leave the slot
    // count out.
    g.store.setString("SVbytes", svBytesOfJson(c.json));
    EXPECT_EQ(g.start().garage().slots(), c.want) << c.json;
  }
}

TEST(MenuProfile, OlderPlainRecordMigratesOnce) {
  GarageFixture g;
  // The older form is plain JSON under SV, the present one hex text under SVbytes. 40 experience
  // is below the 450 that level 3 needs, so no level-up changes the values on their way through.
  g.store.setString("SV", R"({"Coins":777,"PlayerLevel":3,"Exp":40,"Bitcoins":2})");
  Menu& m = g.start();
  EXPECT_FALSE(g.store.hasKey("SV"));
  GarageSave s = g.storedSave();
  EXPECT_EQ(s.Coins, 777);
  EXPECT_EQ(s.PlayerLevel, 3);
  EXPECT_EQ(s.Exp, 40);
  EXPECT_EQ(s.Bitcoins, 2);
  EXPECT_EQ(m.wallet.coins(), 777);

  // With both keys the hex record wins and the older one is left alone.
  GarageFixture both;
  both.store.setString("SV", R"({"Coins":1})");
  both.storeSave(GarageSave{2500, 1, 0, 0, 4, {0}});
  EXPECT_EQ(both.start().wallet.coins(), 2500);
  EXPECT_EQ(both.store.getString("SV"), R"({"Coins":1})");
}

TEST(MenuProfile, UnreadableRecordIsKeptAsideAndTheStartValuesUsed) {
  // Each text fails at a different stage: an odd number of hex digits, characters that are not
  // hex, JSON that is cut off, and valid JSON that is not an object.
  const std::string cases[] = {"ABC", "zz22", svBytesOfJson("{\"Coins\":"), svBytesOfJson("[1,2]")};
  for (const std::string& text : cases) {
    GarageFixture g;
    g.store.setString("SVbytes", text);
    // Has to exist before start(), since the record is read and the complaint logged in there.
    log::Capture logged;
    Menu& m = g.start();
    EXPECT_EQ(m.wallet.coins(), 6000) << text;
    EXPECT_EQ(m.garage().slots(), 4);
    EXPECT_EQ(g.store.getString("SVbytesUnreadable"), text);
    EXPECT_TRUE(logged.contains("unreadable"));
    // The next save-all writes a good record; the copy stays.
    m.SaveAll(false);
    EXPECT_EQ(g.storedSave().Coins, 6000);
    EXPECT_EQ(g.store.getString("SVbytesUnreadable"), text);
  }
}

TEST(MenuProfile, AnOddMemberCostsOnlyItselfNotTheProfile) {
  GarageFixture g;
  // 5.0 is a whole number and is accepted, whereas the quoted 3 and the null are not converted.
  // Each of those falls back to its default while the members around it keep their stored values.
  g.store.setString("SVbytes",
                    svBytesOfJson(R"({"Coins":5.0,"PlayerLevel":"3","Exp":20,"Bitcoins":4,)"
                                  R"("GarageSlots":6,"BoughtCars":null})"));
  log::Capture logged;
  Menu& m = g.start();
  EXPECT_EQ(m.wallet.coins(), 5);
  EXPECT_EQ(m.PlayerLevel, 1);  // read as 0, and a level below 1 counts as 1
  EXPECT_EQ(m.garage().slots(), 6);
  EXPECT_EQ(m.wallet.bitcoins(), 5);  // 4 and the level-up from 0
  // The copy is kept for a record that cannot be read as a whole; a single odd member does not
  // count as that.
  EXPECT_FALSE(g.store.hasKey("SVbytesUnreadable"));
  EXPECT_TRUE(logged.contains("PlayerLevel: expected an integer"));
  m.SaveAll(false);
  EXPECT_EQ(g.storedSave().Coins, 5);
}

TEST(MenuProfile, OwnershipKeysAreRangeChecked) {
  struct Case {
    int playerCars;
    std::vector<int> positions;  // i + "BoughtCar"
    int currentCar;
    std::vector<int> wantOwned;
    int wantCurrent;
    std::string wantText;
  };
  // A count below 1 still gives one car, read from slot 0's key. A missing or out-of-range
  // position becomes catalog car 0, and a current slot without a car becomes slot 0. The wanted
  // text joins the positions without separators, so 0, 2, 1 reads as 021.
  const Case cases[] = {
      {0, {}, 0, {0}, 0, "0"},
      {-3, {2}, 0, {2}, 0, "2"},
      {3, {0, 2, 1}, 2, {0, 2, 1}, 2, "021"},
      {2, {1, 7}, 5, {1, 0}, 0, "10"},  // position 7 and slot 5 address nothing
      {2, {1, -1}, -1, {1, 0}, 0, "10"},
  };
  for (const Case& c : cases) {
    GarageFixture g;
    g.store.setInt("PlayerCars", c.playerCars);
    for (size_t i = 0; i < c.positions.size(); ++i) {
      g.store.setInt(std::to_string(i) + "BoughtCar", c.positions[i]);
    }
    g.store.setInt("CurrentCar", c.currentCar);
    Menu& m = g.start();
    SCOPED_TRACE(c.wantText);
    ASSERT_EQ(m.garage().cars().size(), c.wantOwned.size());
    for (size_t i = 0; i < c.wantOwned.size(); ++i) {
      EXPECT_EQ(m.garage().cars()[i], &m.vehicleSetting[size_t(c.wantOwned[i])]);
    }
    EXPECT_EQ(m.garage().currentSlot(), c.wantCurrent);
    EXPECT_EQ(m.Carssv.BoughtCars, c.wantText);
    // The start rebuilds this list as one zero per car, whatever the positions are; those live in
    // the BoughtCar keys.
    EXPECT_EQ(m.sv.BoughtCars, std::vector<int>(c.wantOwned.size(), 0));
    EXPECT_TRUE(g.shown(m.garage().cars()[size_t(c.wantCurrent)]->vehicle));
  }
}

TEST(MenuProfile, HugeStoredCountsAreHeldToWhatAGarageHolds) {
  GarageFixture g;
  // The count drives how many cars are read and held, so an unchecked two billion would exhaust
  // time and memory. The car count and the slot count are limited separately, and each logs its
  // own line.
  g.store.setInt("PlayerCars", 2000000000);
  g.storeSave(GarageSave{100, 1, 0, 0, 2000000000, {0}});
  log::Capture logged;
  Menu& m = g.start();
  EXPECT_EQ(m.garage().cars().size(), size_t(kMaxGarageCars));
  EXPECT_EQ(m.garage().slots(), kMaxGarageCars);
  EXPECT_TRUE(logged.contains("more than a garage holds"));
  EXPECT_TRUE(logged.contains("garage slot count 2000000000"));
}

TEST(MenuProfile, FullGarageShowsTheSlotCountInRed) {
  GarageFixture g;
  // Four cars in the default four slots: the first count at which nothing is free and the label
  // turns red.
  g.own({0, 1, 2, 0});
  Menu& m = g.start();
  EXPECT_EQ(g.text(m.menuGUI.FreeSlots), "4/4");
  EXPECT_EQ(g.textColor(m.menuGUI.FreeSlots), Color(1, 0, 0, 1));
}

TEST(MenuProfile, SaveAllWritesTheProfileAndTheHandOverKeys) {
  GarageFixture g;
  g.own({0, 1});
  g.store.setInt("CurrentCar", 1);
  g.store.setInt("1CurrentWheels1", 1);  // front set 1 of slot 1
  // Level 120 and the list {5, 5} are there to be corrected: the save below has to write the
  // capped 99 and the rebuilt {0, 0}, while the 3 bitcoins and 6 slots pass through unchanged.
  g.storeSave(GarageSave{100, 120, 0, 3, 6, {5, 5}});
  Menu& m = g.start();
  // 100 - 250 = -150, and the 50 added next make it -100. Neither the label nor the record cuts it
  // off at 0.
  m.MinusCoins(250);  // below zero is kept as it is
  m.PlusCoins(50);
  EXPECT_EQ(g.text(m.CoinsText), "$-100");  // the wallet refreshes the label on every change
  m.SaveAll(true);
  GarageSave s = g.storedSave();
  EXPECT_EQ(s.Coins, -100);
  EXPECT_EQ(s.PlayerLevel, 99);
  EXPECT_EQ(s.Bitcoins, 3);
  EXPECT_EQ(s.GarageSlots, 6);
  EXPECT_EQ(s.BoughtCars, (std::vector<int>{0, 0}));
  EXPECT_EQ(g.store.getInt("CurrentCarID"), 11);
  EXPECT_FLOAT_EQ(g.store.getFloat("Fpos"), 1.0f);  // set 1's divisor 0 counts as 1
  // No rear choice is stored for slot 1, so rear set 0 with its divisor of 4 is used.
  EXPECT_FLOAT_EQ(g.store.getFloat("Rpos"), 4.0f);
}

TEST(MenuProfile, PauseSavesAndForgetsFirstAuthQuitSavesAndEnds) {
  GarageFixture g;
  // The stored 0 is what makes IsFistAuth false; on a store without this key it is true after the
  // start.
  g.store.setInt("FirstAuth", 0);
  Menu& m = g.start();
  EXPECT_FALSE(m.IsFistAuth);
  m.wallet.setCoins(4321);
  // Pausing the engine is enough to save, with no call to SaveAll from the test.
  g.engine.setPaused(true);
  EXPECT_EQ(g.storedSave().Coins, 4321);
  EXPECT_FALSE(g.store.hasKey("FirstAuth"));
  // Resumed first, so that the 99 coins stored below are the work of QuitGame and not of the
  // pause.
  g.engine.setPaused(false);

  m.wallet.setCoins(99);
  m.QuitGame();
  EXPECT_EQ(g.storedSave().Coins, 99);
  EXPECT_FALSE(g.engine.running());
}

TEST(MenuProfile, DeleteSavesEmptiesTheStoreAndStartsAfresh) {
  GarageFixture g;
  g.own({0, 2});
  g.storeSave(GarageSave{50, 5, 0, 9, 6, {0, 0}});
  Menu& m = g.start();
  m.DeleteSaves();
  g.frame();  // the reload happens at the end of the frame
  EXPECT_FALSE(g.store.hasKey("PlayerCars"));
  EXPECT_FALSE(g.store.hasKey("SVbytes"));
  g.frame();
  // m belongs to the scene that was just replaced and must not be used any more, so the controller
  // is looked up anew.
  Menu& fresh = g.menu();
  EXPECT_EQ(fresh.wallet.coins(), 6000);
  EXPECT_EQ(fresh.garage().cars().size(), 1u);
  // The first start's level-up is paid again, which shows that the reloaded garage found no record
  // of the old 9 bitcoins.
  EXPECT_EQ(g.text(fresh.BitcoinsText), "1");
}

TEST(MenuProfile, PanelSwitchShowsTheShopsCatalogEntry) {
  GarageFixture g;
  Menu& m = g.start();
  EXPECT_EQ(m.activePanel, Menu::Panels::MainMenu);
  m.NextVehicle(2);
  // Changing the panel sets the shop back to entry 0, even when the new panel is not the shop. Car
  // 2, left on stage by the browsing, has to go.
  m.CurrentPanel(Menu::Panels::Settings);
  EXPECT_EQ(m.activePanel, Menu::Panels::Settings);
  EXPECT_EQ(m.currentVehicleNumber, 0);
  EXPECT_EQ(m.currentVehicle, &m.vehicleSetting[0]);
  EXPECT_TRUE(g.shown(g.car(0).vehicle));
  EXPECT_FALSE(g.shown(g.car(2).vehicle));
}

TEST(MenuProfile, RearWheelsSpinWhileAsked) {
  GarageFixture g;
  Menu& m = g.start();
  m.IsWheelRotation = true;
  g.frame();
  g.frame();
  // The speed grows by 1 in each frame while the flag is set and then keeps its value: the third
  // frame adds nothing.
  EXPECT_EQ(m.WheelSpeed, 2);
  m.IsWheelRotation = false;
  g.frame();
  EXPECT_EQ(m.WheelSpeed, 2);
  // The pitch follows from the speed of the last spinning frame, 1/60 * 2 * 1000, about 33.3
  // degrees. It is not the sum over the frames, which would be 50. The yaw of -120 is the garage
  // pose and has to survive the spin.
  Quat want = Quat::euler(1.0f / 60.0f * 2 * 1000, -120, 0);
  EXPECT_LT(angleBetween(m.Wheel_Sets1[0].RLwheel->transform().rotation(), want), 0.01f);
  EXPECT_LT(angleBetween(m.Wheel_Sets1[0].RRwheel->transform().rotation(), want), 0.01f);
}

}  // namespace
}  // namespace cs::test
