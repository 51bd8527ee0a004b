/*
 * Tracks which catalog cars the player owns and which slot is on display, and writes purchases,
 * sales and selections to the preference store. readCount comes before readCars, because the count
 * decides how many slot keys are read. cars_ holds pointers into the caller's catalog, so that
 * vector must not reallocate and must be the same one passed to buy and sell. current_ may stand
 * on an empty slot; lastSelected_ then remembers the owned one to fall back on.
 */
#include "profile/garage.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/store/preference_store.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/stored_value.h"

namespace cs {

int Garage::slotCount() const {
  return std::max(slots_, int(cars_.size()));
}

int Garage::selectedSlot() const {
  if (onOwnedSlot()) return current_;
  if (lastSelected_ >= 0 && lastSelected_ < int(cars_.size())) return lastSelected_;
  return 0;
}

VehicleSetting* Garage::selectedCar() const {
  // selectedSlot gives 0 even for an empty garage, so the list is checked before it is indexed.
  if (cars_.empty()) return nullptr;
  return cars_[size_t(selectedSlot())];
}

void Garage::setSlots(int fromRecord) {
  if (fromRecord > 3) {
    slots_ = clampedStoredCount(fromRecord, 4, kMaxGarageCars, "garage slot count");
  }
}

void Garage::readCount(store::PreferenceStore& store) {
  if (store.hasKey(keys::PlayerCars)) ownedCount_ = store.getInt(keys::PlayerCars);
  if (ownedCount_ < 1) {
    log::warn("Garage: stored car count ", ownedCount_, " is below 1; reading 1");
    ownedCount_ = 1;
  }
  // The count sizes the slot lists, so a huge one must not reach them.
  if (ownedCount_ > kMaxGarageCars) {
    log::warn("Garage: stored car count ", ownedCount_, " is more than a garage holds; reading ",
              kMaxGarageCars);
    ownedCount_ = kMaxGarageCars;
  }
}

std::string Garage::readCars(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog) {
  positions_.assign(size_t(ownedCount_), 0);
  std::string owned;
  cars_.clear();
  for (int i = 0; i < ownedCount_; ++i) {
    int position = checkedIndex(store.getInt(keys::boughtCar(i)), int(catalog.size()),
                                keys::join("catalog position of slot ", i));
    positions_[size_t(i)] = position;
    owned += std::to_string(position);
    cars_.push_back(&catalog[size_t(position)]);
  }
  current_ =
      checkedIndex(store.getInt(keys::CurrentCar), int(cars_.size()), "selected garage slot");
  lastSelected_ = current_;
  return owned;
}

bool Garage::step(store::PreferenceStore& store, int by) {
  // With 4 slots, slot 0 on display and a step of -1, floorMod(-1, 4) is 3 and 0 + 3 stays 3, the
  // last slot.
  current_ = floorMod(current_ + floorMod(by, slotCount()), slotCount());  // any step, no overflow
  // An empty slot is displayed but not stored, so the saved selection still names an owned car.
  if (!onOwnedSlot()) return false;
  store.setInt(keys::CurrentCar, current_);
  lastSelected_ = current_;
  return true;
}

void Garage::selectStored(store::PreferenceStore& store) {
  current_ =
      checkedIndex(store.getInt(keys::CurrentCar), int(cars_.size()), "selected garage slot");
  lastSelected_ = current_;
}

void Garage::leaveEmptySlot() {
  if (!onOwnedSlot()) current_ = selectedSlot();
}

void Garage::buy(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog,
                 int position) {
  cars_.push_back(&catalog[size_t(position)]);
  ++ownedCount_;
  store.setInt(keys::PlayerCars, ownedCount_);
  positions_.resize(size_t(ownedCount_), 0);
  positions_.back() = position;
  store.setInt(keys::boughtCar(ownedCount_ - 1), position);
  // The selection stays on the selected owned car, also when an empty slot was on display.
  store.setInt(keys::CurrentCar, onOwnedSlot() ? current_ : selectedSlot());
}

VehicleSetting* Garage::sell(store::PreferenceStore& store, std::vector<VehicleSetting>& catalog) {
  if (!canSell()) return nullptr;
  const int sold = current_;
  VehicleSetting* car = cars_[size_t(sold)];

  // Later slots move down one place with every key of theirs.
  std::map<int, std::vector<store::Entry>> bySlot;
  // The entries are gathered before any key is rewritten, so a moved key is not picked up and
  // moved twice.
  for (store::Entry& e : store.entries()) {
    int slot = keys::slotOfCarKey(e.key);
    if (slot >= sold) bySlot[slot].push_back(std::move(e));
  }
  // The map runs in ascending slot order, which the move depends on: selling slot 1 of 0..3
  // deletes slot 1's keys, then rewrites 2 as 1 and 3 as 2. Going downwards, the pass for slot 2
  // would delete what slot 3 had just put there.
  for (auto& [slot, entries] : bySlot) {
    for (const store::Entry& e : entries) {
      store.deleteKey(e.key);
      if (slot == sold) continue;
      std::string moved = keys::carKeyForSlot(e.key, slot - 1);
      switch (e.type) {
        case store::ValueType::Int:
          store.setInt(moved, e.intValue);
          break;
        case store::ValueType::Float:
          store.setFloat(moved, e.floatValue);
          break;
        case store::ValueType::String:
          store.setString(moved, e.stringValue);
          break;
      }
    }
  }

  cars_.erase(cars_.begin() + sold);
  ownedCount_ = int(cars_.size());
  store.setInt(keys::PlayerCars, ownedCount_);
  positions_.clear();
  // The distance from the catalog's first entry gives each car's position back.
  for (VehicleSetting* owned : cars_) positions_.push_back(int(owned - catalog.data()));

  // canSell has ruled out slot 0, so this is at least 0 and holds an owned car.
  current_ = sold - 1;
  lastSelected_ = current_;
  store.setInt(keys::CurrentCar, current_);
  return car;
}

}  // namespace cs
