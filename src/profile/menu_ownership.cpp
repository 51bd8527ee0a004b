// The garage controller: the car shop, the player's garage slots, selling, and the race start.

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/refusal.h"
#include "profile/stage.h"
#include "profile/wallet.h"

namespace cs {

void Menu::NextVehicle(int Num) {
  if (vehicleSetting.empty()) return;
  const int count = int(vehicleSetting.size());
  // Num is reduced into 0..count-1 first, so a large step cannot overflow the sum and a negative
  // one wraps. With 5 entries at position 0, a step of -1 becomes 4, and 0 + 4 lands on the last
  // entry.
  currentVehicleNumber = floorMod(currentVehicleNumber + floorMod(Num, count), count);
  showOnlyCatalogEntry(currentVehicleNumber);
  BoughtVehicleCurrent();
  ToCustomization();
  if (RefreshFuelDisplay) RefreshFuelDisplay();
}

// Only fills the shop labels. A position outside the catalog shows entry 0, but
// currentVehicleNumber itself is left uncorrected.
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
  int position =
      checkedIndex(currentVehicleNumber, int(vehicleSetting.size()), "shop catalog position");
  int price = vehicleSetting[size_t(position)].price;
  if (!wallet.canPay(price) || !garage_.hasFreeSlot()) {
    // When both the coins and the slot are lacking, the slot message wins. Nothing has been spent
    // or stored at this point.
    refusal::show(menuGUI, garage_.hasFreeSlot() ? refusal::tooFewCoins(price, wallet.coins())
                                                 : std::string(refusal::kNoFreeSlot));
  } else {
    // The result can be ignored because canPay has just accepted the same price.
    wallet.spendCoins(price);
    garage_.buy(prefs(), vehicleSetting, position);
    // The list is rebuilt to the owned count, and only its last element carries a catalog
    // position. With three cars owned after buying position 7 it reads 0, 0, 7.
    sv.BoughtCars.assign(size_t(garage_.ownedCount()), 0);
    sv.BoughtCars.back() = position;
    refreshFreeSlots();
  }
  showCoins();
}

// Hides every owned car before showing one, so the stage never keeps the previous slot's model. On
// an empty slot no car is shown, and the wheel sets, which are separate objects, must be hidden
// too.
void Menu::NextPlayerCar(int Znak) {
  const bool owned = garage_.step(prefs(), Znak);
  for (VehicleSetting* car : garage_.cars()) stage::show(car->vehicle, false);
  if (owned) {
    stage::show(garage_.selectedCar()->vehicle, true);
    stage::show(menuGUI.Slot, false);
    showSlotButtons(true);
    TuningLoad();
    if (RefreshFuelDisplay) RefreshFuelDisplay();
  } else {
    // Slots count from 0 inside and from 1 on screen: slot 3 of 6 reads "SLOT(4/6)".
    stage::setText(menuGUI.PlayerCarName,
                   keys::join("SLOT(", garage_.currentSlot() + 1, "/", garage_.slotCount(), ")"));
    stage::show(menuGUI.Slot, true);
    showSlotButtons(false);
    hideAllWheelSets();
  }
}

void Menu::BackCar(int num) {
  // The cases below use the selected car without a null check, so they need at least one owned
  // car.
  if (garage_.cars().empty()) return;
  switch (num) {
    case 2: {
      garage_.selectStored(prefs());
      stage::show(menuGUI.Slot, false);
      stage::show(garage_.selectedCar()->vehicle, true);
      showSlotButtons(true);
      TuningLoad();
      ToGarage(-95);
      break;
    }
    // From the garage to the shop. The empty slot is left first so that selectedCar is the car to
    // hide.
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
    // From the shop back to the garage. The shop entry is hidden before the owned car is shown: if
    // both are the same model, the reverse order would leave the stage empty.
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
  if (!garage_.canSell()) {
    log::info("Garage: slot ", garage_.currentSlot() + 1, " has no car that can be sold");
    return;
  }
  // Pays a quarter of the price, rounded down: 10003 gives 2500. This must precede the sale, after
  // which selectedCar is a different car.
  wallet.earnCoins(garage_.selectedCar()->price / 4);
  VehicleSetting* car = garage_.sell(prefs(), vehicleSetting);
  stage::show(car->vehicle, false);
  sv.BoughtCars.assign(size_t(garage_.ownedCount()), 0);

  for (VehicleSetting* owned : garage_.cars()) stage::show(owned->vehicle, false);
  stage::show(garage_.selectedCar()->vehicle, true);
  stage::show(menuGUI.Slot, false);
  showSlotButtons(true);
  TuningLoad();
  ToGarage(-95);
  refreshFreeSlots();
  showCoins();
  SaveAll(false);
}

// Turns the calipers and wheels of the selected car, and copies the slot's stored cambers into its
// catalog record.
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
  // Without a stored key the record keeps the camber it already has.
  if (store.hasKey(frontKey)) car->FrontCamber = store.getFloat(frontKey, car->FrontCamber);
  if (!Wheel_Sets.empty()) {
    const WheelSetsFront& front = Wheel_Sets[size_t(
        checkedIndex(car->FrontCurrentWH, int(Wheel_Sets.size()), "front wheel set"))];
    // Left and right take opposite signs to mirror the lean: a camber of 5 gives the right wheel 5
    // and the left -5.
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
    // The profile is written before the scene change is requested.
    SaveAll(false);
    // Scene numbers sit one above level numbers, so level 0 loads scene 1. The sum stops at the
    // int maximum instead of wrapping.
    scene().engine().loadScene(saturatedSum(levelnumber, 1));  // no such scene: logged, ignored
    IsFistAuth = false;
    prefs().setInt(keys::FirstAuth, 0);
  } else {
    // Reached with no car or an empty tank: the fuel panel replaces the level choice and nothing
    // is saved.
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
  // On an owned slot nothing is touched, so callers can run this unconditionally.
  if (garage_.onOwnedSlot()) return;
  // The shop and the way back from it work on the selected owned car.
  garage_.leaveEmptySlot();
  stage::show(menuGUI.Slot, false);
  showSlotButtons(true);
}

}  // namespace cs
