// The automation names of the garage controller: fields, operations and the widgets it writes.

#include <string>

#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "profile/menu.h"

namespace cs {
namespace {

// A null widget gets no name at all, so a lookup can't reach an empty reference through this
// helper.
void addObject(engine::Registry& registry, const std::string& name, SceneObject* object) {
  if (object) registry.addObject(name, *object);
}

// The buy and fit buttons of the customization pages.
void addCustomizationWidgets(const Customization_GUI& c, engine::Registry& r) {
  const std::string cust = "Menu.menuGUI.CustomizationMenu.";
  // Each name repeats the struct's member name after the prefix, so renaming a member here also
  // means deciding whether scripts keep the old name.
  addObject(r, cust + "WheelBuyButton", c.WheelBuyButton);
  addObject(r, cust + "WheelSelectButton", c.WheelSelectButton);
  addObject(r, cust + "SpoilerBuyButton", c.SpoilerBuyButton);
  addObject(r, cust + "SpoilerSelectButton", c.SpoilerSelectButton);
  addObject(r, cust + "SteerBuyButton", c.SteerBuyButton);
  addObject(r, cust + "SteerSelectButton", c.SteerSelectButton);
  addObject(r, cust + "BrakeBuyButton", c.BrakeBuyButton);
  addObject(r, cust + "BrakeSelectButton", c.BrakeSelectButton);
  addObject(r, cust + "SuspBuyButton", c.SuspBuyButton);
  addObject(r, cust + "SuspSelectButton", c.SuspSelectButton);
  addObject(r, cust + "DatchikBuyButton", c.DatchikBuyButton);
  addObject(r, cust + "DatchikSelectButton", c.DatchikSelectButton);
  addObject(r, cust + "HLbuy", c.HLbuy);
  addObject(r, cust + "HLset", c.HLset);
  addObject(r, cust + "RFbuy", c.RFbuy);
  addObject(r, cust + "RFset", c.RFset);
  addObject(r, cust + "RbumpSet", c.RbumpSet);
  addObject(r, cust + "RbumpBuy", c.RbumpBuy);
  // The two icon textures beside Hdicon are left out, because only scene objects can be registered
  // this way.
  addObject(r, cust + "Hdicon", c.Hdicon);
}

void addWidgets(Menu& m, engine::Registry& r) {
  const std::string gui = "Menu.menuGUI.";
  // The pointers are read once, now. A widget assigned to the struct after registration isn't
  // found under its name, so the scene builder must have filled the references first.
  const MenuGUI& g = m.menuGUI;
  addObject(r, gui + "VehicleName", g.VehicleName);
  addObject(r, gui + "PlayerCarName", g.PlayerCarName);
  addObject(r, gui + "WheelName", g.WheelName);
  addObject(r, gui + "SpoilerName", g.SpoilerName);
  addObject(r, gui + "SteerName", g.SteerName);
  addObject(r, gui + "BrakeName", g.BrakeName);
  addObject(r, gui + "SuspName", g.SuspName);
  addObject(r, gui + "WheelPrice", g.WheelPrice);
  addObject(r, gui + "SpoilerPrice", g.SpoilerPrice);
  addObject(r, gui + "SteerPrice", g.SteerPrice);
  addObject(r, gui + "LightsPrice", g.LightsPrice);
  addObject(r, gui + "DatPrice", g.DatPrice);
  addObject(r, gui + "SuspPrice", g.SuspPrice);
  addObject(r, gui + "RbumpPrice", g.RbumpPrice);
  addObject(r, gui + "VehiclePrice", g.VehiclePrice);
  addObject(r, gui + "SellPrice", g.SellPrice);
  addObject(r, gui + "rpm", g.rpm);
  addObject(r, gui + "weight", g.weight);
  addObject(r, gui + "speed", g.speed);
  addObject(r, gui + "torque", g.torque);
  addObject(r, gui + "BrakePrice", g.BrakePrice);
  addObject(r, gui + "VinylPrice", g.VinylPrice);
  addObject(r, gui + "RfPrice", g.RfPrice);
  addObject(r, gui + "FreeSlots", g.FreeSlots);
  addObject(r, gui + "CarBrend", g.CarBrend);
  addObject(r, gui + "customizeVehicle", g.customizeVehicle);
  addObject(r, gui + "buyNewVehicle", g.buyNewVehicle);
  addObject(r, gui + "OilBtn", g.OilBtn);
  addObject(r, gui + "SELLbtn", g.SELLbtn);
  addObject(r, gui + "Loading_Panel", g.Loading_Panel);
  addObject(r, gui + "NotConectedPanel", g.NotConectedPanel);
  addObject(r, gui + "Offline_Panel", g.Offline_Panel);
  addObject(r, gui + "BeginerICON", g.BeginerICON);
  addObject(r, gui + "OldICON", g.OldICON);
  addObject(r, gui + "MasterICON", g.MasterICON);
  addObject(r, gui + "FristGamePanel", g.FristGamePanel);
  addObject(r, gui + "LevelSelctPanel", g.LevelSelctPanel);
  addObject(r, gui + "DonatePanel", g.DonatePanel);
  addObject(r, gui + "Slot", g.Slot);
  addObject(r, gui + "OilRect", g.OilRect);
  addObject(r, gui + "ProcnetsText", g.ProcnetsText);
  addObject(r, gui + "frontCamber", g.frontCamber);
  addObject(r, gui + "rearCamber", g.rearCamber);
  addObject(r, gui + "SmoothnessSlider", g.SmoothnessSlider);
  addObject(r, gui + "MetallicSlider", g.MetallicSlider);
  addObject(r, gui + "RearFlange", g.RearFlange);
  addObject(r, gui + "FrontFlange", g.FrontFlange);
  // The nested struct adds its own longer prefix, so its names start with
  // "Menu.menuGUI.CustomizationMenu.".
  addCustomizationWidgets(g.CustomizationMenu, r);
  // The index becomes part of the name, giving "Menu.PlayerLevelText[0]" and
  // "Menu.PlayerLevelText[1]".
  for (size_t i = 0; i < m.PlayerLevelText.size(); ++i) {
    addObject(r, "Menu.PlayerLevelText[" + std::to_string(i) + "]", m.PlayerLevelText[i]);
  }
  addObject(r, "Menu.CoinsText", m.CoinsText);
  addObject(r, "Menu.ExpText", m.ExpText);
  addObject(r, "Menu.BitcoinsText", m.BitcoinsText);
  addObject(r, "Menu.NickNameText", m.NickNameText);
  addObject(r, "Menu.LevelRect", m.LevelRect);
  addObject(r, "Menu.OneStat", m.OneStat);
  addObject(r, "Menu.TwoStat", m.TwoStat);
  addObject(r, "Menu.ThreeStat", m.ThreeStat);
  // The number in the name is the catalog position, not CarID. A car without a vehicle object
  // leaves a gap in the names, and the later cars keep their numbers.
  for (size_t i = 0; i < m.vehicleSetting.size(); ++i) {
    addObject(r, "Menu.vehicleSetting[" + std::to_string(i) + "].vehicle",
              m.vehicleSetting[i].vehicle);
  }
  // Front and rear sets live in separate lists, so each gets its own loop and the two may differ
  // in length. The index is the place in the list, not WheelID.
  for (size_t i = 0; i < m.Wheel_Sets.size(); ++i) {
    addObject(r, "Menu.Wheel_Sets[" + std::to_string(i) + "].FrontWheelSet",
              m.Wheel_Sets[i].FrontWheelSet);
  }
  for (size_t i = 0; i < m.Wheel_Sets1.size(); ++i) {
    addObject(r, "Menu.Wheel_Sets1[" + std::to_string(i) + "].RearWheelSet",
              m.Wheel_Sets1[i].RearWheelSet);
  }
}

// Unlike the widgets, fields are registered as getters that run at each read, so they follow the
// live values. They hold references into the Menu, which must therefore outlive their use.
void addFields(Menu& m, engine::Registry& r) {
  // The getter keeps a reference to the integer it was given. Pass only members of the Menu: a
  // temporary would be gone by the time the getter runs.
  auto number = [&r](const std::string& name, const int& value) {
    r.addField(name, [&value] { return std::to_string(value); });
  };
  // The balances sit inside the wallet and are read through its accessors, so the helper for plain
  // integer members isn't used for them.
  r.addField("Menu.Coins", [&m] { return std::to_string(m.wallet.coins()); });
  r.addField("Menu.Bitcoins", [&m] { return std::to_string(m.wallet.bitcoins()); });
  number("Menu.PlayerLevel", m.PlayerLevel);
  number("Menu.Exp", m.Exp);
  // This refers to the Menu's own garage member, not a copy, so the getters below see each
  // purchase, sale and step.
  const Garage& garage = m.garage();
  r.addField("Menu.GarageSlots", [&garage] { return std::to_string(garage.slots()); });
  r.addField("Menu.PlayerCarsNum", [&garage] { return std::to_string(garage.ownedCount()); });
  // This is the slot on display, counted from 0, and it may be an empty one. The car title on
  // screen counts from 1, so slot 0 here is the title's 1.
  r.addField("Menu.currentCar", [&garage] { return std::to_string(garage.currentSlot()); });
  number("Menu.currentVehicleNumber", m.currentVehicleNumber);
  number("Menu.levelnumber", m.levelnumber);
  number("Menu.WheelMode", m.WheelMode);
  // The panel is given as its number, so SelectLevel reads as "2".
  r.addField("Menu.activePanel", [&m] { return std::to_string(int(m.activePanel)); });
  r.addField("Menu.IsFistAuth", [&m] { return m.IsFistAuth ? "true" : "false"; });
  r.addField("Menu.Carssv.BoughtCars", [&m] { return m.Carssv.BoughtCars; });
}

// Each operation takes its argument from position 0 and passes it to the Menu method of the same
// name. The methods do their own checks, and the lambdas hold a reference to the Menu just as the
// field getters do.
void addOperations(Menu& m, engine::Registry& r) {
  using engine::Args;
  r.addOperation("Menu.LoadSave", [&m](const Args& a) { m.LoadSave(a.textAt(0)); });
  r.addOperation("Menu.SaveAll", [&m](const Args& a) { m.SaveAll(a.boolAt(0)); });
  r.addOperation("Menu.PlusCoins", [&m](const Args& a) { m.PlusCoins(a.intAt(0)); });
  r.addOperation("Menu.MinusCoins", [&m](const Args& a) { m.MinusCoins(a.intAt(0)); });
  r.addOperation("Menu.DeleteSaves", [&m](const Args&) { m.DeleteSaves(); });
  r.addOperation("Menu.QuitGame", [&m](const Args&) { m.QuitGame(); });
  r.addOperation("Menu.RestartScene", [&m](const Args&) { m.RestartScene(); });
  // The number is cast straight to the enum: 0 to 3 are the named panels, and any other number
  // reaches CurrentPanel unchanged.
  r.addOperation("Menu.CurrentPanel",
                 [&m](const Args& a) { m.CurrentPanel(Menu::Panels(a.intAt(0))); });
  r.addOperation("Menu.NextVehicle", [&m](const Args& a) { m.NextVehicle(a.intAt(0)); });
  r.addOperation("Menu.BoughtVehicleCurrent", [&m](const Args&) { m.BoughtVehicleCurrent(); });
  r.addOperation("Menu.BuyCar", [&m](const Args&) { m.BuyCar(); });
  r.addOperation("Menu.NextPlayerCar", [&m](const Args& a) { m.NextPlayerCar(a.intAt(0)); });
  r.addOperation("Menu.BackCar", [&m](const Args& a) { m.BackCar(a.intAt(0)); });
  r.addOperation("Menu.SellCar", [&m](const Args&) { m.SellCar(); });
  r.addOperation("Menu.ToGarage", [&m](const Args& a) { m.ToGarage(a.intAt(0)); });
  r.addOperation("Menu.SelectLevelNum", [&m](const Args& a) { m.SelectLevelNum(a.intAt(0)); });
  // The argument is a scene object rather than a number or text, since StartGame takes the oil
  // panel itself.
  r.addOperation("Menu.StartGame", [&m](const Args& a) { m.StartGame(a.objectAt(0)); });
  r.addOperation("Menu.TuningLoad", [&m](const Args&) { m.TuningLoad(); });
  r.addOperation("Menu.ToCustomization", [&m](const Args&) { m.ToCustomization(); });
}

}  // namespace

// Call this once the scene builder has filled the screen references and catalog lists, because the
// widget names are bound to the objects present at this moment. The three groups don't depend on
// each other's order.
void registerMenuAutomation(Menu& menu, engine::Registry& registry) {
  addWidgets(menu, registry);
  addFields(menu, registry);
  addOperations(menu, registry);
}

}  // namespace cs
