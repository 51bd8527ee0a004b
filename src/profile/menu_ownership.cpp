// The garage controller: the car shop, the player's garage slots, selling, and the race start.

#include <map>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"

namespace cs {

void Menu::NextVehicle(int Num) {
  if (vehicleSetting.empty()) return;
  currentVehicleNumber = floorMod(currentVehicleNumber + Num, int(vehicleSetting.size()));
  showOnlyCatalogEntry(currentVehicleNumber);
  BoughtVehicleCurrent();
  ToCustomization();
  if (RefreshFuelDisplay) RefreshFuelDisplay();
}

void Menu::BoughtVehicleCurrent() {
  if (vehicleSetting.empty()) return;
  const VehicleSetting& entry = vehicleSetting[size_t(
      checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position"))];
  stage::setRawImage(menuGUI.CarBrend, entry.BrendImage);
  stage::setText(menuGUI.VehicleName, entry.name);
  stage::setText(menuGUI.VehiclePrice, keys::join("$", entry.price));
}

void Menu::BuyCar() {
  if (vehicleSetting.empty()) return;
  store::PreferenceStore& store = prefs();
  int position =
      checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position");
  int price = vehicleSetting[size_t(position)].price;
  if (!wallet.canPay(price) || PlayerCarsNum >= GarageSlots) {
    stage::show(menuGUI.DonatePanel, true);
  } else {
    wallet.spendCoins(price);
    PlayerCars.push_back(&vehicleSetting[size_t(position)]);
    ++PlayerCarsNum;
    store.setInt(keys::PlayerCars, PlayerCarsNum);
    BoughtCars.assign(size_t(PlayerCarsNum), 0);
    sv.BoughtCars.assign(size_t(PlayerCarsNum), 0);
    BoughtCars.back() = position;
    store.setInt(keys::boughtCar(PlayerCarsNum - 1), position);
    sv.BoughtCars.back() = position;
    // The selection stays on the selected owned car, also when an empty slot was on display.
    store.setInt(keys::CurrentCar, onOwnedSlot() ? currentCar : selectedSlot());
    refreshFreeSlots();
  }
  showCoins();
}

void Menu::NextPlayerCar(int Znak) {
  currentCar = floorMod(currentCar + Znak, slotCount());
  for (VehicleSetting* car : PlayerCars) stage::show(car->vehicle, false);
  if (onOwnedSlot()) {
    stage::show(PlayerCars[size_t(currentCar)]->vehicle, true);
    stage::show(menuGUI.Slot, false);
    showSlotButtons(true);
    TuningLoad();
    if (RefreshFuelDisplay) RefreshFuelDisplay();
    prefs().setInt(keys::CurrentCar, currentCar);
    lastSelectedSlot_ = currentCar;
  } else {
    stage::setText(menuGUI.PlayerCarName,
                   keys::join("SLOT(", currentCar + 1, "/", slotCount(), ")"));
    stage::show(menuGUI.Slot, true);
    showSlotButtons(false);
    hideAllWheelSets();
  }
}

void Menu::BackCar(int num) {
  if (PlayerCars.empty()) return;
  switch (num) {
    case 2: {
      currentCar = checkedIndex(prefs().getInt(keys::CurrentCar), int(PlayerCars.size()),
                                "selected garage slot");
      lastSelectedSlot_ = currentCar;
      stage::show(menuGUI.Slot, false);
      stage::show(PlayerCars[size_t(currentCar)]->vehicle, true);
      showSlotButtons(true);
      TuningLoad();
      ToGarage(-95);
      break;
    }
    case 1: {
      leaveEmptySlot();
      stage::show(selectedCar()->vehicle, false);
      if (!vehicleSetting.empty()) {
        int position =
            checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position");
        stage::show(vehicleSetting[size_t(position)].vehicle, true);
      }
      ToCustomization();
      ToGarage(-120);
      break;
    }
    case 0: {
      leaveEmptySlot();
      if (!vehicleSetting.empty()) {
        int position =
            checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position");
        stage::show(vehicleSetting[size_t(position)].vehicle, false);
      }
      stage::show(selectedCar()->vehicle, true);
      TuningLoad();
      ToGarage(-95);
      break;
    }
    default:
      break;
  }
}

void Menu::SellCar() {
  if (!onOwnedSlot() || currentCar == 0) {
    log::info("Garage: slot ", currentCar + 1, " has no car that can be sold");
    return;
  }
  store::PreferenceStore& store = prefs();
  const int sold = currentCar;
  VehicleSetting* car = PlayerCars[size_t(sold)];
  wallet.earnCoins(car->price / 4);

  // Later slots move down one place with every key of theirs.
  std::map<int, std::vector<store::Entry>> bySlot;
  for (store::Entry& e : store.entries()) {
    int slot = keys::slotOfCarKey(e.key);
    if (slot >= sold) bySlot[slot].push_back(std::move(e));
  }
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

  stage::show(car->vehicle, false);
  PlayerCars.erase(PlayerCars.begin() + sold);
  PlayerCarsNum = int(PlayerCars.size());
  store.setInt(keys::PlayerCars, PlayerCarsNum);
  BoughtCars.clear();
  for (VehicleSetting* owned : PlayerCars) {
    BoughtCars.push_back(int(owned - vehicleSetting.data()));
  }
  sv.BoughtCars.assign(size_t(PlayerCarsNum), 0);

  currentCar = sold - 1;
  lastSelectedSlot_ = currentCar;
  store.setInt(keys::CurrentCar, currentCar);
  for (VehicleSetting* owned : PlayerCars) stage::show(owned->vehicle, false);
  stage::show(PlayerCars[size_t(currentCar)]->vehicle, true);
  stage::show(menuGUI.Slot, false);
  showSlotButtons(true);
  TuningLoad();
  ToGarage(-95);
  refreshFreeSlots();
  showCoins();
  SaveAll(false);
}

void Menu::ToGarage(int Angle) {
  VehicleSetting* car = selectedCar();
  if (!car) return;
  store::PreferenceStore& store = prefs();
  const int slot = selectedSlot();
  const float angle = float(Angle);

  // The calipers take the camber held before it is reread.
  stage::setEulerAngles(car->FLbrake, Vec3(180, angle, car->FrontCamber));
  stage::setEulerAngles(car->FRbrake, Vec3(180, angle, -car->FrontCamber));

  std::string frontKey = keys::frontCamber(slot);
  if (store.hasKey(frontKey)) car->FrontCamber = store.getFloat(frontKey, car->FrontCamber);
  if (!Wheel_Sets.empty()) {
    const WheelSetsFront& front = Wheel_Sets[size_t(
        checkedIndex(car->FrontCurrentWH, int(Wheel_Sets.size()), "front wheel set"))];
    stage::setEulerAngles(front.FRwheel, Vec3(0, angle, car->FrontCamber));
    stage::setEulerAngles(front.FLwheel, Vec3(0, angle, -car->FrontCamber));
  }

  std::string rearKey = keys::rearCamber(slot);
  if (store.hasKey(rearKey)) car->RearCamber = store.getFloat(rearKey, car->RearCamber);
  if (!Wheel_Sets1.empty()) {
    const WheelSetsRear& rear = Wheel_Sets1[size_t(
        checkedIndex(car->RearCurrentWH, int(Wheel_Sets1.size()), "rear wheel set"))];
    stage::setEulerAngles(rear.RRwheel, Vec3(0, -120, car->RearCamber));
    stage::setEulerAngles(rear.RLwheel, Vec3(0, -120, -car->RearCamber));
  }
}

void Menu::SelectLevelNum(int lvlnum) {
  levelnumber = lvlnum;
  prefs().setInt(keys::CurrentLevelNum, lvlnum);
}

void Menu::StartGame(SceneObject* OilPanel) {
  VehicleSetting* car = selectedCar();
  if (car && car->FuelFloat > 0) {
    SaveAll(false);
    scene().engine().loadScene(levelnumber + 1);
    IsFistAuth = false;
    prefs().setInt(keys::FirstAuth, 0);
  } else {
    stage::show(OilPanel, true);
    stage::show(menuGUI.LevelSelctPanel, false);
    if (ChangeCameraTarget) ChangeCameraTarget(0);
  }
}

void Menu::showSlotButtons(bool on) {
  stage::show(menuGUI.OilBtn, on);
  stage::show(menuGUI.SELLbtn, on);
  stage::show(menuGUI.customizeVehicle, on);
}

void Menu::leaveEmptySlot() {
  if (onOwnedSlot()) return;
  // The shop and the way back from it work on the selected owned car.
  currentCar = selectedSlot();
  stage::show(menuGUI.Slot, false);
  showSlotButtons(true);
}

}  // namespace cs
