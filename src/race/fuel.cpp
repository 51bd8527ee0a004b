/*
 * Sells fuel for the selected car and shows its level in the menu. The two switches only set a
 * flag and the sound; the frame update does the buying, one step per frame while the flag is on,
 * the tank is below 100 and the wallet can pay. The level lives in the car itself and is stored
 * after each step under the selected slot's key, which the race reads when it loads the car.
 */
#include "race/fuel.h"

#include <algorithm>
#include <string>

#include "platform/core/format.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"

namespace cs {

void OilUpdate(Menu& menu) {
  VehicleSetting* car = menu.selectedCar();
  if (!car) return;
  float f = car->FuelFloat;
  if (SceneObject* bar = menu.menuGUI.OilRect) {
    // The width follows the level at 6.8 per unit, so 50 gives 340 and a full 100 gives 680.
    if (auto* r = bar->getComponent<engine::UiRect>()) r->setSize({f * 6.8f, 45});
  }
  if (SceneObject* label = menu.menuGUI.ProcnetsText) {
    if (auto* t = label->getComponent<engine::Text>()) {
      t->text = f >= 100 ? std::string("MAX") : fmt::noDecimals(f) + "L/100L";
    }
  }
}

void Fuel::onFirstFrame() {
  if (!MenuScript) return;
  if (VehicleSetting* car = MenuScript->selectedCar()) {
    std::string key = keys::carOil(MenuScript->selectedSlot());
    store::PreferenceStore& store = scene().engine().store();
    // A slot with no stored level counts as full, the same default the race start-up uses.
    car->FuelFloat = store.hasKey(key) ? store.getFloat(key) : 100.0f;
  }
  OilUpdate(*MenuScript);
}

void Fuel::onFrame() {
  VehicleSetting* car = MenuScript ? MenuScript->selectedCar() : nullptr;
  // A step costs FuelCena coins, so a player short of them cannot refuel into debt.
  if (Filld && car && car->FuelFloat < 100 && MenuScript->wallet.canPay(std::max(1, FuelCena))) {
    car->FuelFloat += kStep;
    OilUpdate(*MenuScript);
    // The clamp keeps a negative price from paying coins out.
    MenuScript->wallet.spendCoins(std::max(0, FuelCena));
    scene().engine().store().setFloat(keys::carOil(MenuScript->selectedSlot()), car->FuelFloat);
  } else if (OilSource) {
    // Also reached with the flag still on, so a full tank or an empty wallet silences the loop
    // without waiting for FilldOff.
    OilSource->stop();
  }
}

void Fuel::FilldOn() {
  Filld = true;
  if (OilSource) OilSource->play();
}

void Fuel::FilldOff() {
  Filld = false;
  if (OilSource) OilSource->stop();
}

Fuel& attachFuelStation(Menu& menu, engine::Registry& registry) {
  SceneObject& host = menu.object();
  Fuel& fuel = host.addComponent<Fuel>();
  fuel.MenuScript = &menu;
  SceneObject& sound = host.scene().create("OilSource", &host);
  fuel.OilSource = &sound.addComponent<engine::AudioSource>();
  fuel.OilSource->clip = "refuel";
  fuel.OilSource->loop = true;
  // The callbacks below hold references, so the menu and the fuel component must outlive them.
  menu.RefreshFuelDisplay = [&menu] { OilUpdate(menu); };
  registry.addOperation("Fuel.FilldOn", [&fuel](const engine::Args&) { fuel.FilldOn(); });
  registry.addOperation("Fuel.FilldOff", [&fuel](const engine::Args&) { fuel.FilldOff(); });
  registry.addOperation("Menu.OilUpdate", [&menu](const engine::Args&) { OilUpdate(menu); });
  registry.addField("Fuel.Filld", [&fuel] { return std::string(fuel.Filld ? "true" : "false"); });
  registry.addField("Fuel.FuelCena", [&fuel] { return std::to_string(fuel.FuelCena); });
  registry.addField("Fuel.FuelFloat", [&menu] {
    VehicleSetting* car = menu.selectedCar();
    return car ? fmt::general(car->FuelFloat) : std::string();
  });
  return fuel;
}

}  // namespace cs
