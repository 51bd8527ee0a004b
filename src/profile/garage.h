#pragma once
// The player's garage: its slots, the owned cars by slot (into the catalog), and which slot is
// selected. It reads and writes the slot keys ("PlayerCars", "<n>BoughtCar", "CurrentCar") and
// moves a sold car's later slots down with every per-car key. What the screen shows is the
// garage controller's (Menu) business.

#include <string>
#include <vector>

#include "profile/catalog.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs {

class Garage {
 public:
  // --- what the garage holds ---------------------------------------------------------------------
  const std::vector<VehicleSetting*>& cars() const { return cars_; }
  // Catalog position per garage slot, as loaded or bought.
  const std::vector<int>& positions() const { return positions_; }
  int ownedCount() const { return ownedCount_; }  // "PlayerCars"
  int slots() const { return slots_; }            // the record's GarageSlots
  // The slot on display; it may be an empty one while the player steps through the garage.
  int currentSlot() const { return current_; }
  bool onOwnedSlot() const { return current_ >= 0 && current_ < int(cars_.size()); }
  // The slots the garage steps through: its slots, or every owned car when there are more
  // (a profile from before a slot change), so none is out of reach and no label reads "6/4".
  int slotCount() const;
  // The selected owned car's slot: the one on display, or the owned one last on display.
  int selectedSlot() const;
  // Null only with no owned car.
  VehicleSetting* selectedCar() const;
  bool hasFreeSlot() const { return ownedCount_ < slots_; }

  // --- loading -------------------------------------------------------------------------------
  // The record's slot count; 3 and below keep the default 4, a huge one is held to what a garage
  // holds.
  void setSlots(int fromRecord);
  // The stored car count, held to 1..kMaxGarageCars with a log line; it sizes the slot lists.
  void readCount(store::PreferenceStore& store);
  // The owned cars from their slot keys, and the stored selection. A position outside the
  // catalog reads as 0. Gives the positions as one string of digits, as the profile keeps them.
  std::string readCars(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog);

  // --- the player's steps ----------------------------------------------------------------------
  // Steps by `by` slots, wrapping; an owned slot becomes the stored selection. True when the slot
  // now on display holds a car.
  bool step(store::PreferenceStore& store, int by);
  // Back to the stored selection (the way back from the race and the shop).
  void selectStored(store::PreferenceStore& store);
  // An empty slot on display gives way to the selected owned car.
  void leaveEmptySlot();
  // Puts catalog entry `position` into the next slot and writes its keys; the selection stays on
  // the selected owned car.
  void buy(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog, int position);
  // Whether the car on display may be sold: an owned one, never the first.
  bool canSell() const { return onOwnedSlot() && current_ != 0; }
  // Sells the car on display: its keys go, later slots move down one place with every key of
  // theirs, and the slot before it becomes the selection. Gives the sold car.
  VehicleSetting* sell(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog);

 private:
  std::vector<VehicleSetting*> cars_;
  std::vector<int> positions_;
  int ownedCount_ = 1;
  int slots_ = 4;
  int current_ = 0;
  int lastSelected_ = 0;  // the owned slot last selected: what save-all and a race use
};

}  // namespace cs
