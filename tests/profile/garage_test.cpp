// The garage model on its own: reading the slot keys, stepping, buying and selling.

#include "profile/garage.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/store/memory_store.h"
#include "profile/pref_keys.h"

namespace cs::test {
namespace {

struct Owned {
  store::MemoryStore store;
  std::vector<VehicleSetting> catalog = std::vector<VehicleSetting>(3);
  Garage garage;

  // `positions` owned, `current` stored as the selection, `slots` from the record.
  Owned(const std::vector<int>& positions, int current, int slots) {
    store.setInt(keys::PlayerCars, int(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
      store.setInt(keys::boughtCar(int(i)), positions[i]);
    }
    store.setInt(keys::CurrentCar, current);
    garage.setSlots(slots);
    garage.readCount(store);
    garage.readCars(store, catalog);
  }
};

TEST(Garage, StepsWrapOverEverySlotAndOnlyAnOwnedOneIsStored) {
  struct Case {
    int owned, slots, from, by;
    int want;
    bool wantOwned;
    int wantSelected;  // the selected owned slot afterwards
  };
  const Case cases[] = {
      {2, 4, 0, 1, 1, true, 1},        // next owned car
      {2, 4, 1, 1, 2, false, 1},       // an empty slot: the selection stays
      {2, 4, 0, -1, 3, false, 0},      // back from the first reaches the last slot
      {2, 4, 1, 3, 0, true, 0},        // wraps by the slot count
      {6, 4, 5, 1, 0, true, 0},        // more cars than slots: wraps by the cars
      {6, 4, 3, 1, 4, true, 4},        // and every car is reachable
      {1, 4, 0, 0, 0, true, 0},        // a step of 0 stays
      {2, 4, 1, INT_MAX, 0, true, 0},  // the largest steps wrap too
      {2, 4, 1, INT_MIN, 1, true, 1},
  };
  for (const Case& c : cases) {
    Owned g(std::vector<int>(size_t(c.owned), 1), c.from, c.slots);
    ASSERT_EQ(g.garage.currentSlot(), c.from);
    EXPECT_EQ(g.garage.step(g.store, c.by), c.wantOwned) << c.owned << "/" << c.slots;
    EXPECT_EQ(g.garage.currentSlot(), c.want);
    EXPECT_EQ(g.garage.selectedSlot(), c.wantSelected);
    EXPECT_EQ(g.store.getInt(keys::CurrentCar), c.wantOwned ? c.want : c.from);
    EXPECT_EQ(g.garage.selectedCar(), &g.catalog[1]);
  }
}

TEST(Garage, StoredCountsAndPositionsOutsideTheirRangeAreHeld) {
  struct Case {
    int storedCount, storedPosition, storedCurrent, recordSlots;
    int wantCount, wantPosition, wantCurrent, wantSlots;
  };
  const Case cases[] = {
      {0, 2, 0, 4, 1, 2, 0, 4},              // no car: one
      {2000000000, 1, 0, 4, 100, 1, 0, 4},   // huge: what a garage holds
      {2, 7, 0, 3, 2, 0, 0, 4},              // position beyond the catalog; 3 slots keep 4
      {2, -1, 5, 2000000000, 2, 0, 0, 100},  // selection beyond the cars; huge slot count
  };
  for (const Case& c : cases) {
    store::MemoryStore store;
    std::vector<VehicleSetting> catalog(3);
    store.setInt(keys::PlayerCars, c.storedCount);
    store.setInt(keys::boughtCar(0), c.storedPosition);
    store.setInt(keys::CurrentCar, c.storedCurrent);
    Garage garage;
    garage.setSlots(c.recordSlots);
    garage.readCount(store);
    garage.readCars(store, catalog);
    EXPECT_EQ(garage.ownedCount(), c.wantCount) << c.storedCount;
    EXPECT_EQ(int(garage.cars().size()), c.wantCount);
    EXPECT_EQ(garage.positions()[0], c.wantPosition);
    EXPECT_EQ(garage.currentSlot(), c.wantCurrent);
    EXPECT_EQ(garage.slots(), c.wantSlots);
  }
}

TEST(Garage, BuyingFillsTheNextSlotAndSellingMovesLaterSlotsDown) {
  Owned g({0, 1, 2}, 1, 4);
  g.store.setInt(keys::rightSteer(1), 1);
  g.store.setInt(keys::rightSteer(2), 2);

  ASSERT_TRUE(g.garage.hasFreeSlot());
  g.garage.buy(g.store, g.catalog, 2);
  EXPECT_EQ(g.store.getInt(keys::PlayerCars), 4);
  EXPECT_EQ(g.store.getInt(keys::boughtCar(3)), 2);
  EXPECT_EQ(g.garage.positions(), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_FALSE(g.garage.hasFreeSlot());
  EXPECT_EQ(g.store.getInt(keys::CurrentCar), 1);

  ASSERT_TRUE(g.garage.canSell());
  EXPECT_EQ(g.garage.sell(g.store, g.catalog), &g.catalog[1]);
  EXPECT_EQ(g.garage.positions(), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(g.store.getInt(keys::PlayerCars), 3);
  EXPECT_EQ(g.store.getInt(keys::boughtCar(1)), 2);
  EXPECT_EQ(g.store.getInt(keys::rightSteer(1)), 2);  // slot 2's key moved down
  EXPECT_FALSE(g.store.hasKey(keys::boughtCar(3)));
  EXPECT_EQ(g.garage.currentSlot(), 0);
  EXPECT_EQ(g.store.getInt(keys::CurrentCar), 0);

  // The first car is never sold, and an empty slot holds nothing to sell.
  EXPECT_FALSE(g.garage.canSell());
  EXPECT_EQ(g.garage.sell(g.store, g.catalog), nullptr);
  g.garage.step(g.store, 3);
  EXPECT_FALSE(g.garage.onOwnedSlot());
  EXPECT_FALSE(g.garage.canSell());
  g.garage.leaveEmptySlot();
  EXPECT_EQ(g.garage.currentSlot(), 0);
}

}  // namespace
}  // namespace cs::test
