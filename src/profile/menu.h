#pragma once
// The garage controller. It owns the player profile while the garage runs (balances, level,
// slots, owned cars, selection), the catalog records, and puts the selected car on stage.
//
// The garage scene builder fills the catalog (vehicleSetting, Wheel_Sets, Wheel_Sets1), the
// screen references and the materials before the scene starts; onCreate then loads the profile.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"
#include "profile/catalog.h"
#include "profile/garage.h"
#include "profile/save_record.h"
#include "profile/wallet.h"

namespace cs::store {
class PreferenceStore;
}

namespace cs {

class CameraRotateAround;

class Menu : public engine::Component {
 public:
  using _Save = GarageSave;
  enum class Panels { MainMenu = 0, SelectVehicle = 1, SelectLevel = 2, Settings = 3 };

  // --- fields, in the order the garage keeps them -----------------------------------------
  std::vector<VehicleSetting> vehicleSetting;  // the catalog
  MenuGUI menuGUI;
  std::array<SceneObject*, 2> PlayerLevelText{};  // texts
  Panels activePanel = Panels::MainMenu;
  SceneObject* CoinsText = nullptr;     // text
  SceneObject* ExpText = nullptr;       // text
  SceneObject* BitcoinsText = nullptr;  // text
  SceneObject* NickNameText = nullptr;  // input field
  int currentVehicleNumber = 0;         // catalog position on display in the shop
  bool IsFistAuth = true;
  VehicleSetting* currentVehicle = nullptr;
  _Save sv;
  CarsSV Carssv;
  // Coins and bitcoins: every change goes through it and refreshes the balance labels.
  Wallet wallet{6000, 0};
  int Exp = 0;
  int PlayerLevel = 0;
  int levelnumber = 0;
  SceneObject* LevelRect = nullptr;  // rectangle
  MaterialRef Brake_Material;
  MaterialRef Burnout_Material;
  MaterialRef WindowMaterial;
  // The glass as every car shows it without a bought tint (the scene sets it with the material).
  Color WindowGlass{0.08f, 0.1f, 0.12f, 0.55f};
  CameraRotateAround* Camera = nullptr;  // the garage orbit camera
  // Moves the orbit camera to one of its presets; set with Camera by whoever builds it (the
  // camera lives above this folder).
  std::function<void(int)> ChangeCameraTarget;
  Color mainColor = Color::clear();
  SceneObject* OneStat = nullptr;    // rectangle
  SceneObject* TwoStat = nullptr;    // rectangle
  SceneObject* ThreeStat = nullptr;  // rectangle
  bool IsWheelRotation = false;
  int WheelSpeed = 0;
  int WheelMode = 0;
  std::vector<WheelSetsFront> Wheel_Sets;
  std::vector<WheelSetsRear> Wheel_Sets1;
  // The fuel station's display of the selected car; set by the fuel station when it starts.
  std::function<void()> RefreshFuelDisplay;

  Menu();

  // --- scene hooks ----------------------------------------------------------------------------
  void onCreate() override;  // the scene start
  void onFirstFrame() override;
  void onFrame() override;  // wheel spin
  // A balance changed by anything this frame reaches "SVbytes" before the frame commits.
  void onAfterFrame() override;
  void onApplicationPause(bool paused) override;

  // --- profile ---------------------------------------------------------------------------------
  void LoadSave(const std::string& data = {});
  void SaveAll(bool IsNetLoad = false);
  void PlusCoins(int Plus);
  void MinusCoins(int Minus);
  void DeleteSaves();
  void QuitGame();
  void RestartScene();
  void CurrentPanel(Panels current);

  // --- ownership -------------------------------------------------------------------------------
  void NextVehicle(int Num);
  void BoughtVehicleCurrent();
  void BuyCar();
  void NextPlayerCar(int Znak);
  void BackCar(int num);
  void SellCar();
  void ToGarage(int Angle);
  void SelectLevelNum(int lvlnum);
  void StartGame(SceneObject* OilPanel);

  // --- putting a car on stage ------------------------------------------------------------------
  void TuningLoad();
  void ToCustomization();

  // --- helpers for the other garage components -------------------------------------------------
  // The slots, the owned cars and the selection.
  const Garage& garage() const { return garage_; }
  // The selected owned car (never an empty slot on display); null only with no catalog.
  VehicleSetting* selectedCar() const { return garage_.selectedCar(); }
  int selectedSlot() const { return garage_.selectedSlot(); }
  // "$" and the balance on CoinsText.
  void showCoins();
  // The bitcoin balance on BitcoinsText.
  void showBitcoins();
  void refreshFreeSlots();

 private:
  // The catalog's bought flags per option family, as the scene gave them.
  struct StockBought {
    std::vector<bool> spoiler, rearBumper, roof, steer, brake, headLight, susp, datchik;
  };

  store::PreferenceStore& prefs() const;
  void rememberStockBought();
  void showOnlyCatalogEntry(int position);
  void showSlotButtons(bool on);
  void leaveEmptySlot();
  void hideAllWheelSets();
  void writeRecord();

  // The balances "SVbytes" holds (or, without a readable record, those the garage started
  // from), and the stored text they were read from.
  struct Balances {
    int32_t Coins = 0, Bitcoins = 0, Exp = 0, PlayerLevel = 0;
    bool operator==(const Balances&) const = default;
  };
  Balances balances() const { return {wallet.coins(), wallet.bitcoins(), Exp, PlayerLevel}; }
  Balances storedBalances_;
  std::string storedRecordText_;

  std::vector<StockBought> stockBought_;
  Garage garage_;
};

// Registers the garage controller's automation names: its fields, operations and widgets.
// The tuning pages' names come from registerTuningAutomation (tuning/), beside it.
void registerMenuAutomation(Menu& menu, engine::Registry& registry);

}  // namespace cs
