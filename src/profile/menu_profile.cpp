// The garage controller: scene start, the profile, level and balances, save-all, pause, quit.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/profile_aside.h"
#include "profile/stage.h"
#include "profile/stored_value.h"

namespace cs {
namespace {

// Brings 64-bit arithmetic back into int range by clamping before the cast: 2147483648 becomes
// 2147483647 instead of wrapping.
int saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

}  // namespace

store::PreferenceStore& Menu::prefs() const {
  return scene().engine().store();
}

// The listener keeps both balance labels in step with the wallet. It captures this, so the object
// must stay at its address for as long as the wallet can notify it.
Menu::Menu() {
  wallet.addListener([this] {
    showCoins();
    showBitcoins();
  });
}

void Menu::showCoins() {
  stage::setText(CoinsText, keys::join("$", wallet.coins()));
}

void Menu::showBitcoins() {
  stage::setText(BitcoinsText, std::to_string(wallet.bitcoins()));
}

// The text shows owned cars against slotCount(), but the colour compares with slots(), the number
// saved in the profile. With 3 owned, slots() 3 and slotCount() 10, it reads 3/10 in red.
void Menu::refreshFreeSlots() {
  int owned = int(garage_.cars().size());
  stage::setText(menuGUI.FreeSlots, keys::join(owned, "/", garage_.slotCount()));
  stage::setTextColor(menuGUI.FreeSlots,
                      owned >= garage_.slots() ? Color(1, 0, 0, 1) : Color::white());
}

// Restores the saved state, then puts the selected car on stage. The profile and the owned count
// are read before the cars, and the cars before anything that uses the selection.
void Menu::onCreate() {
  store::PreferenceStore& store = prefs();
  rememberStockBought();

  if (store.hasKey(keys::FirstAuth)) {
    IsFistAuth = store.getInt(keys::FirstAuth, IsFistAuth ? 1 : 0) != 0;
  }
  LoadSave();
  // The baseline for onAfterFrame, taken after LoadSave so that a converted older profile is
  // included. An unreadable record also becomes the baseline, so it is not overwritten until a
  // balance changes or a save is made.
  storedRecordText_ = store.getString(keys::SVbytes);
  storedBalances_ = balances();

  garage_.readCount(store);
  if (vehicleSetting.empty()) {
    log::error("Garage: the catalog has no cars; nothing to show");
    return;
  }

  sv.BoughtCars.assign(size_t(garage_.ownedCount()), 0);
  Carssv.BoughtCars = garage_.readCars(store, vehicleSetting);
  for (VehicleSetting* car : garage_.cars()) stage::show(car->vehicle, false);
  stage::show(garage_.selectedCar()->vehicle, true);

  BoughtVehicleCurrent();
  TuningLoad();
  ToGarage(-95);
  refreshFreeSlots();
}

// Reads SVbytes if present and falls back to the older SV key only without it. The record is
// decoded into a local and applied at the end, so a failed read leaves the start values untouched.
void Menu::LoadSave(const std::string& /*data: the store is always read*/) {
  store::PreferenceStore& store = prefs();
  _Save record;
  std::string error;
  if (store.hasKey(keys::SVbytes)) {
    std::string text = store.getString(keys::SVbytes);
    if (!readSvBytes(text, record, error)) {
      // Keep the player's data for a later look; the first save-all would overwrite it.
      log::error("Garage: the stored profile is unreadable (", error,
                 "); kept under SVbytesUnreadable, starting from the start values");
      setProfileAsideAndTell(
          scene().engine(), text,
          "Your profile could not be read; the game starts from the start values");
      return;
    }
  } else if (store.hasKey(keys::SV)) {
    std::string text = store.getString(keys::SV);
    if (!readProfileJson(text, record, error)) {
      log::error("Garage: the older stored profile is unreadable (", error,
                 "); left as it is, starting from the start values");
      return;
    }
    // Reached only after a successful decode. From then on SVbytes exists and the next load takes
    // the first branch.
    store.deleteKey(keys::SV);
    store.setString(keys::SVbytes, svBytesOf(record));
  } else {
    return;
  }
  sv = record;
  wallet.setCoins(record.Coins);
  PlayerLevel = record.PlayerLevel;
  Exp = record.Exp;
  wallet.setBitcoins(record.Bitcoins);
  garage_.setSlots(record.GarageSlots);
}

// Applies a due level-up, then fills the level display. The reward and the level cap come before
// the labels are written, so these show the final values.
void Menu::onFirstFrame() {
  CurrentPanel(Panels::MainMenu);

  // At most one level per scene start; leftover experience waits for the next start.
  int64_t needed = int64_t(150) * PlayerLevel;
  // Level 3 needs 450: with 500 experience the player reaches level 4, keeps 50 and earns one
  // bitcoin.
  if (Exp >= needed) {
    Exp = saturate(Exp - needed);
    PlayerLevel = saturate(int64_t(PlayerLevel) + 1);
    wallet.earnBitcoins(1);
  }
  // Also protects the division by PlayerLevel below.
  if (PlayerLevel <= 0) PlayerLevel = 1;

  // A full bar is 675 wide at every level, since the need grows with the level: at level 4, 300 of
  // 600 gives 337.5.
  stage::setRectSize(LevelRect, Vec2(float(Exp) / (float(PlayerLevel) / 4.5f), 22.0f));

  if (PlayerLevel >= 99) {
    PlayerLevel = 99;
    stage::setText(ExpText, "max");
  } else {
    stage::setText(ExpText, keys::join(Exp, "/", 150 * PlayerLevel, "exp"));
  }

  if (PlayerLevel >= 10 && PlayerLevel <= 19) {
    stage::show(menuGUI.OldICON, true);
  } else if (PlayerLevel <= 9) {
    stage::show(menuGUI.BeginerICON, true);
  } else {
    stage::show(menuGUI.MasterICON, true);
  }

  showCoins();
  showBitcoins();
  for (SceneObject* text : PlayerLevelText) stage::setText(text, std::to_string(PlayerLevel));
}

// Copies the live values into sv and writes the whole record, so fields not set here keep what sv
// holds. The baseline is left alone; onAfterFrame picks up the new text.
void Menu::writeRecord() {
  store::PreferenceStore& store = prefs();
  sv.Coins = wallet.coins();
  sv.PlayerLevel = PlayerLevel;
  sv.Exp = Exp;
  sv.Bitcoins = wallet.bitcoins();
  sv.GarageSlots = garage_.slots();
  store.setString(keys::SVbytes, svBytesOf(sv));
}

void Menu::onAfterFrame() {
  // A purchase's keys and its price land in one commit, whoever moved the coins.
  store::PreferenceStore& store = prefs();
  std::string stored = store.getString(keys::SVbytes);
  // The text changed since the last look, for example through SaveAll. Its balances become the new
  // baseline, which avoids writing the same values again; text that cannot be decoded leaves the
  // old balances in place.
  if (stored != storedRecordText_) {
    storedRecordText_ = std::move(stored);
    _Save record;
    std::string error;
    if (readSvBytes(storedRecordText_, record, error)) {
      storedBalances_ = {record.Coins, record.Bitcoins, record.Exp, record.PlayerLevel};
    }
  }
  // With 500 coins stored, spending 200 leaves 300, which differs and triggers a write. A change
  // in garage slots alone does not.
  if (balances() == storedBalances_) return;
  writeRecord();
  storedRecordText_ = store.getString(keys::SVbytes);
  storedBalances_ = balances();
}

// Stores the selected car's id and its wheel sets' caliper divisors, then the profile. Without a
// selected car those keys keep their old values, but the profile is still written.
void Menu::SaveAll(bool /*IsNetLoad: the same is written either way*/) {
  store::PreferenceStore& store = prefs();

  // The selected owned car, even while an empty slot is on display.
  if (VehicleSetting* car = selectedCar()) {
    store.setInt(keys::CurrentCarID, car->CarID);
    if (!Wheel_Sets.empty()) {
      int front = checkedIndex(car->FrontCurrentWH, int(Wheel_Sets.size()), "front wheel set");
      store.setFloat(keys::Fpos, brakeDivisor(Wheel_Sets[size_t(front)].BrakePos));
    }
    if (!Wheel_Sets1.empty()) {
      int rear = checkedIndex(car->RearCurrentWH, int(Wheel_Sets1.size()), "rear wheel set");
      store.setFloat(keys::Rpos, brakeDivisor(Wheel_Sets1[size_t(rear)].BrakePos));
    }
  }
  writeRecord();
}

void Menu::onApplicationPause(bool paused) {
  if (!paused) return;
  SaveAll(false);
  // With the key gone, the next onCreate keeps the field's initial IsFistAuth instead of the 0
  // that StartGame stores.
  prefs().deleteKey(keys::FirstAuth);
}

// Changes only the wallet; onAfterFrame sees the new balance and saves it.
void Menu::PlusCoins(int Plus) {
  wallet.earnCoins(Plus);
}

// A developer adjustment, not a purchase: it may take the balance below zero.
void Menu::MinusCoins(int Minus) {
  // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
  wallet.earnCoins(-int64_t(Minus));
}

// Clears the whole store, not just the profile, then reloads scene 0 so that state is built again
// from empty keys.
void Menu::DeleteSaves() {
  prefs().deleteAll();
  scene().engine().loadScene(0);
}

void Menu::QuitGame() {
  SaveAll(false);
  scene().engine().requestQuit();
}

void Menu::RestartScene() {
  scene().engine().loadScene(0);
}

void Menu::CurrentPanel(Panels current) {
  activePanel = current;
  // No screen writes this key, so the shop comes back to catalog position 0.
  int position = prefs().getInt(keys::CurrentVehicle);
  // Compares the raw stored value, so the stage is left alone when the shop is already there. A
  // stored 7 with 5 cars differs, then reads as 0.
  if (currentVehicleNumber == position) return;
  if (vehicleSetting.empty()) return;
  position = checkedIndex(position, int(vehicleSetting.size()), "shop catalog position");
  currentVehicleNumber = position;
  showOnlyCatalogEntry(position);
}

// Spins the rear wheels of the selected car while IsWheelRotation is set. WheelSpeed grows by one
// per frame, and the angle is set outright, not added up: a 0.02 s frame at speed 10 gives 200
// degrees.
void Menu::onFrame() {
  if (!IsWheelRotation) return;
  ++WheelSpeed;
  VehicleSetting* car = selectedCar();
  if (!car || Wheel_Sets1.empty()) return;
  const WheelSetsRear& rear = Wheel_Sets1[size_t(
      checkedIndex(car->RearCurrentWH, int(Wheel_Sets1.size()), "rear wheel set"))];
  float angle = scene().engine().time().deltaTime * float(WheelSpeed) * 1000.0f;
  stage::setEulerAngles(rear.RLwheel, Vec3(angle, -120, 0));
  stage::setEulerAngles(rear.RRwheel, Vec3(angle, -120, 0));
}

// Shows one entry and hides the rest. A position outside the catalog hides them all and leaves
// currentVehicle as it was. That pointer goes into vehicleSetting, so resizing the vector could
// leave it dangling.
void Menu::showOnlyCatalogEntry(int position) {
  for (size_t i = 0; i < vehicleSetting.size(); ++i) {
    bool shown = int(i) == position;
    stage::show(vehicleSetting[i].vehicle, shown);
    if (shown) currentVehicle = &vehicleSetting[i];
  }
}

}  // namespace cs
