/*
 * Exposes the tuning shop to scripts through the registry in three groups: operations that call
 * shop methods, text fields that read the selected car, and the part objects of the catalog cars.
 * Registration stores closures over the shop and the menu, so both must outlive any use of the
 * registry. Operations and fields do their work when called and follow the garage selection, while
 * part objects are collected once, at registration.
 */
#include "tuning/tuning_automation.h"

#include <string>

#include "platform/core/format.h"
#include "platform/engine/material.h"
#include "profile/menu.h"
#include "tuning/tuning_shop.h"

namespace cs {
namespace {

using engine::Args;

// Three small helpers cover the three method signatures: no argument, an integer, or a scene
// object. The method pointer's type has to match the helper, so a method whose parameters change
// must move to another helper or the code will not compile.
void addOperations(TuningShop& m, engine::Registry& r) {
  auto none = [&r, &m](const std::string& name, void (TuningShop::*op)()) {
    // The shop is captured by reference and the method pointer by value, because the pointer is a
    // parameter that is gone once the helper returns.
    r.addOperation("Menu." + name, [&m, op](const Args&) { (m.*op)(); });
  };
  auto number = [&r, &m](const std::string& name, void (TuningShop::*op)(int)) {
    // The script's first argument, at position 0, becomes the method's integer: a step for the
    // browsing operations, an index or a mode for others.
    r.addOperation("Menu." + name, [&m, op](const Args& a) { (m.*op)(a.intAt(0)); });
  };
  auto object = [&r, &m](const std::string& name, void (TuningShop::*op)(SceneObject*)) {
    // The first argument is resolved to a scene object, standing in for the button, swatch or
    // slider that the screen would pass.
    r.addOperation("Menu." + name, [&m, op](const Args& a) { (m.*op)(a.objectAt(0)); });
  };
  // The script name is a string separate from the method pointer, so renaming a method does not
  // rename the operation; changing the string breaks scripts that use it.
  number("NextSpoiler", &TuningShop::NextSpoiler);
  object("BuyNew_Spoiler", &TuningShop::BuyNew_Spoiler);
  object("CheckBuyOrNotBuy_Spoiler", &TuningShop::CheckBuyOrNotBuy_Spoiler);
  object("SetSpoiler", &TuningShop::SetSpoiler);
  number("NextRbump", &TuningShop::NextRbump);
  object("BuyNew_Rbump", &TuningShop::BuyNew_Rbump);
  object("CheckBuyOrNotBuy_Rbump", &TuningShop::CheckBuyOrNotBuy_Rbump);
  object("SetRbump", &TuningShop::SetRbump);
  number("NextRoof", &TuningShop::NextRoof);
  object("BuyNew_Roof", &TuningShop::BuyNew_Roof);
  object("CheckBuyOrNotBuy_Roof", &TuningShop::CheckBuyOrNotBuy_Roof);
  object("SetRoof", &TuningShop::SetRoof);
  number("NextHeadLight", &TuningShop::NextHeadLight);
  object("BuyNew_HeadLight", &TuningShop::BuyNew_HeadLight);
  object("CheckBuyOrNotBuy_HeadLight", &TuningShop::CheckBuyOrNotBuy_HeadLight);
  object("SetHeadLight", &TuningShop::SetHeadLight);
  object("HdMenu", &TuningShop::HdMenu);
  object("HdMenuBack", &TuningShop::HdMenuBack);
  number("NextDatchik", &TuningShop::NextDatchik);
  none("BuyNew_Datchik", &TuningShop::BuyNew_Datchik);
  none("CheckBuyOrNotBuy_Datchik", &TuningShop::CheckBuyOrNotBuy_Datchik);
  none("SetDatchik", &TuningShop::SetDatchik);
  number("NextSusp", &TuningShop::NextSusp);
  none("BuyNew_Susp", &TuningShop::BuyNew_Susp);
  none("CheckBuyOrNotBuy_Susp", &TuningShop::CheckBuyOrNotBuy_Susp);
  none("SetSusp", &TuningShop::SetSusp);
  none("SuspMenu", &TuningShop::SuspMenu);
  number("NextSteer", &TuningShop::NextSteer);
  none("BuyNew_Steer", &TuningShop::BuyNew_Steer);
  none("CheckBuyOrNotBuy_Steer", &TuningShop::CheckBuyOrNotBuy_Steer);
  none("SetSteer", &TuningShop::SetSteer);
  none("ConvertSteer", &TuningShop::ConvertSteer);
  // The wheel operations depend on the mode, so a script has to call SwitchWheelMode with 1 or 2
  // before it browses, buys or sets wheels.
  number("NextWheel", &TuningShop::NextWheel);
  none("BuyNewWheel", &TuningShop::BuyNewWheel);
  none("SetWheel", &TuningShop::SetWheel);
  object("CheckBuyOrNoutBuyWheel", &TuningShop::CheckBuyOrNoutBuyWheel);
  number("SwitchWheelMode", &TuningShop::SwitchWheelMode);
  none("BrakeMenu", &TuningShop::BrakeMenu);
  // Takes the brake's position in the list, unlike NextWheel, which takes a step.
  number("SetBrake", &TuningShop::SetBrake);
  none("BuyNewBrake", &TuningShop::BuyNewBrake);
  none("SelectBrake", &TuningShop::SelectBrake);
  none("CheckBuyOrNoutBuyBrake", &TuningShop::CheckBuyOrNoutBuyBrake);
  object("ActiveCurrentColor", &TuningShop::ActiveCurrentColor);
  object("BuyNewColor", &TuningShop::BuyNewColor);
  none("BackColor", &TuningShop::BackColor);
  object("CurrentTon", &TuningShop::CurrentTon);
  object("BuyNewTon", &TuningShop::BuyNewTon);
  none("BackTon", &TuningShop::BackTon);
  object("SetSmooth", &TuningShop::SetSmooth);
  object("SetMetallic", &TuningShop::SetMetallic);
  number("SetVinyl", &TuningShop::SetVinyl);
  object("BuyNewVinyl", &TuningShop::BuyNewVinyl);
  none("BackVinyl", &TuningShop::BackVinyl);
  object("BurnoutMenu", &TuningShop::BurnoutMenu);
  object("SetBurnout", &TuningShop::SetBurnout);
  none("BuyNewBurnout", &TuningShop::BuyNewBurnout);
  object("CheckBuyOrNotBuyBurnout", &TuningShop::CheckBuyOrNotBuyBurnout);
  none("Engine_Upgrade_Rpm", &TuningShop::Engine_Upgrade_Rpm);
  none("Engine_Upgrade_Torque", &TuningShop::Engine_Upgrade_Torque);
  none("Engine_Upgrade_Manual", &TuningShop::Engine_Upgrade_Manual);
  // The stance operations take the slider object, not a number, so a script must set the slider's
  // value first and then pass the slider.
  object("SetFrontCambersBySlider", &TuningShop::SetFrontCambersBySlider);
  object("SetRearCambersBySlider", &TuningShop::SetRearCambersBySlider);
  object("SetFrontFlangeBySlider", &TuningShop::SetFrontFlangeBySlider);
  object("SetRearFlangeBySlider", &TuningShop::SetRearFlangeBySlider);
  none("SaveFlange", &TuningShop::SaveFlange);
  none("PlaceWheels", &TuningShop::PlaceWheels);
}

// Gives red, green, blue and alpha in that order, parted by single spaces. The separator goes in
// only once the text has content, so there is none at the start.
std::string colorText(Color c) {
  std::string s;
  for (float v : {c.r, c.g, c.b, c.a}) {
    if (!s.empty()) s += " ";
    s += fmt::general(v);
  }
  return s;
}

// What the selected car wears, for scripts to check after a garage start.
void addFields(Menu& m, engine::Registry& r) {
  // The selected car is looked up on each read, so a field follows a change of car without being
  // registered again. With no car selected it reads as empty text.
  auto car = [&r, &m](const std::string& name, std::function<std::string(VehicleSetting&)> get) {
    // The getter is copied into the closure because the parameter ends with this call, while the
    // registry keeps the closure.
    r.addField("Menu.tuning." + name, [&m, get] {
      VehicleSetting* c = m.selectedCar();
      return c ? get(*c) : std::string();
    });
  };
  // The position in this list is the slot number: entry 3, "brakes", reads CurrentTunNum[3]. The
  // order must follow the slot constants, and the list needs at least kTunSlotCount names, or the
  // loop below reads past its end.
  static const char* const kSlots[] = {"spoiler", "headlights", "steer", "brakes",    "susp",
                                       "sensor",  "vinyl",      "roof",  "rearBumper"};
  for (int s = 0; s < kTunSlotCount; ++s) {
    car(kSlots[s], [s](VehicleSetting& c) { return std::to_string(c.CurrentTunNum[size_t(s)]); });
  }
  // Wheel indices have their own fields on the car, outside CurrentTunNum. Like the slots above,
  // they show the value in memory, which may be a preview that was never stored.
  car("frontWheels", [](VehicleSetting& c) { return std::to_string(c.FrontCurrentWH); });
  car("rearWheels", [](VehicleSetting& c) { return std::to_string(c.RearCurrentWH); });
  car("frontCamber", [](VehicleSetting& c) { return fmt::general(c.FrontCamber); });
  car("rearCamber", [](VehicleSetting& c) { return fmt::general(c.RearCamber); });
  car("frontFlange", [](VehicleSetting& c) { return fmt::general(c.FrontFlange); });
  car("rearFlange", [](VehicleSetting& c) { return fmt::general(c.RearFlange); });
  car("rightSteer", [](VehicleSetting& c) { return c.IsRightSteer ? "true" : "false"; });
  // A car without a material reads as empty text, the same as when no car is selected.
  car("bodyColor", [](VehicleSetting& c) {
    return c.Car_Material ? colorText(c.Car_Material->color()) : std::string();
  });
  car("rpmLevel", [](VehicleSetting& c) { return fmt::general(c.RPMlevel); });
  car("torqueLevel", [](VehicleSetting& c) { return fmt::general(c.TorqueLevel); });
  car("manualLevel", [](VehicleSetting& c) { return fmt::general(c.ManualLevel); });
}

// Every option object of every catalog car, so a script can see what a car wears:
// "Menu.vehicleSetting[0].Spoiler[2]".
void addPartObjects(Menu& m, engine::Registry& r) {
  // Walks the whole catalog, not just the selected car, so the index in the name is a catalog
  // position and not a garage slot.
  for (size_t i = 0; i < m.vehicleSetting.size(); ++i) {
    VehicleSetting& car = m.vehicleSetting[i];
    std::string p = "Menu.vehicleSetting[" + std::to_string(i) + "].";
    // The prefix is captured by reference, which works because this helper is used only within the
    // same pass of the loop.
    auto add = [&r, &p](const char* family, size_t k, SceneObject* o) {
      // An option without an object is skipped but still uses up its number, so names keep
      // matching list positions: if Spoiler[1] is null, the next one is still Spoiler[2].
      if (o) r.addObject(p + family + "[" + std::to_string(k) + "]", *o);
    };
    // Each part family has its own struct with a differently named object field, so each needs its
    // own loop.
    for (size_t k = 0; k < car.Spoiler.size(); ++k) add("Spoiler", k, car.Spoiler[k]._Spoiler);
    for (size_t k = 0; k < car.SteerWheels.size(); ++k) {
      add("SteerWheels", k, car.SteerWheels[k]._SteerWheel);
    }
    for (size_t k = 0; k < car.Susp_Sets.size(); ++k) add("Susp_Sets", k, car.Susp_Sets[k].SuspSet);
    for (size_t k = 0; k < car._Datchiks.size(); ++k) {
      add("_Datchiks", k, car._Datchiks[k].Datchik_Object);
    }
    for (size_t k = 0; k < car._HeadLights.size(); ++k) {
      add("_HeadLights", k, car._HeadLights[k].Headlight_Object);
    }
    for (size_t k = 0; k < car._RearBumpers.size(); ++k) {
      add("_RearBumpers", k, car._RearBumpers[k].Obj);
    }
    for (size_t k = 0; k < car._Roof.size(); ++k) add("_Roof", k, car._Roof[k].Roof_Object);
  }
}

}  // namespace

// The menu is taken from the shop, so the operations and the read-outs concern the same garage.
void registerTuningAutomation(TuningShop& shop, engine::Registry& registry) {
  Menu& menu = shop.menu();
  addOperations(shop, registry);
  addFields(menu, registry);
  addPartObjects(menu, registry);
}

}  // namespace cs
