#include "tuning/tuning_automation.h"

#include <string>

#include "platform/core/format.h"
#include "platform/engine/material.h"
#include "profile/menu.h"

namespace cs {
namespace {

using engine::Args;

void addOperations(Menu& m, engine::Registry& r) {
  auto none = [&r, &m](const std::string& name, void (Menu::*op)()) {
    r.addOperation("Menu." + name, [&m, op](const Args&) { (m.*op)(); });
  };
  auto number = [&r, &m](const std::string& name, void (Menu::*op)(int)) {
    r.addOperation("Menu." + name, [&m, op](const Args& a) { (m.*op)(a.intAt(0)); });
  };
  auto object = [&r, &m](const std::string& name, void (Menu::*op)(SceneObject*)) {
    r.addOperation("Menu." + name, [&m, op](const Args& a) { (m.*op)(a.objectAt(0)); });
  };
  number("NextSpoiler", &Menu::NextSpoiler);
  object("BuyNew_Spoiler", &Menu::BuyNew_Spoiler);
  object("CheckBuyOrNotBuy_Spoiler", &Menu::CheckBuyOrNotBuy_Spoiler);
  object("SetSpoiler", &Menu::SetSpoiler);
  number("NextRbump", &Menu::NextRbump);
  object("BuyNew_Rbump", &Menu::BuyNew_Rbump);
  object("CheckBuyOrNotBuy_Rbump", &Menu::CheckBuyOrNotBuy_Rbump);
  object("SetRbump", &Menu::SetRbump);
  number("NextRoof", &Menu::NextRoof);
  object("BuyNew_Roof", &Menu::BuyNew_Roof);
  object("CheckBuyOrNotBuy_Roof", &Menu::CheckBuyOrNotBuy_Roof);
  object("SetRoof", &Menu::SetRoof);
  number("NextHeadLight", &Menu::NextHeadLight);
  object("BuyNew_HeadLight", &Menu::BuyNew_HeadLight);
  object("CheckBuyOrNotBuy_HeadLight", &Menu::CheckBuyOrNotBuy_HeadLight);
  object("SetHeadLight", &Menu::SetHeadLight);
  object("HdMenu", &Menu::HdMenu);
  object("HdMenuBack", &Menu::HdMenuBack);
  number("NextDatchik", &Menu::NextDatchik);
  none("BuyNew_Datchik", &Menu::BuyNew_Datchik);
  none("CheckBuyOrNotBuy_Datchik", &Menu::CheckBuyOrNotBuy_Datchik);
  none("SetDatchik", &Menu::SetDatchik);
  number("NextSusp", &Menu::NextSusp);
  none("BuyNew_Susp", &Menu::BuyNew_Susp);
  none("CheckBuyOrNotBuy_Susp", &Menu::CheckBuyOrNotBuy_Susp);
  none("SetSusp", &Menu::SetSusp);
  none("SuspMenu", &Menu::SuspMenu);
  number("NextSteer", &Menu::NextSteer);
  none("BuyNew_Steer", &Menu::BuyNew_Steer);
  none("CheckBuyOrNotBuy_Steer", &Menu::CheckBuyOrNotBuy_Steer);
  none("SetSteer", &Menu::SetSteer);
  none("ConvertSteer", &Menu::ConvertSteer);
  number("NextWheel", &Menu::NextWheel);
  none("BuyNewWheel", &Menu::BuyNewWheel);
  none("SetWheel", &Menu::SetWheel);
  object("CheckBuyOrNoutBuyWheel", &Menu::CheckBuyOrNoutBuyWheel);
  number("SwitchWheelMode", &Menu::SwitchWheelMode);
  none("BrakeMenu", &Menu::BrakeMenu);
  number("SetBrake", &Menu::SetBrake);
  none("BuyNewBrake", &Menu::BuyNewBrake);
  none("SelectBrake", &Menu::SelectBrake);
  none("CheckBuyOrNoutBuyBrake", &Menu::CheckBuyOrNoutBuyBrake);
  object("ActiveCurrentColor", &Menu::ActiveCurrentColor);
  object("BuyNewColor", &Menu::BuyNewColor);
  none("BackColor", &Menu::BackColor);
  object("CurrentTon", &Menu::CurrentTon);
  object("BuyNewTon", &Menu::BuyNewTon);
  none("BackTon", &Menu::BackTon);
  object("SetSmooth", &Menu::SetSmooth);
  object("SetMetallic", &Menu::SetMetallic);
  number("SetVinyl", &Menu::SetVinyl);
  object("BuyNewVinyl", &Menu::BuyNewVinyl);
  none("BackVinyl", &Menu::BackVinyl);
  object("BurnoutMenu", &Menu::BurnoutMenu);
  object("SetBurnout", &Menu::SetBurnout);
  none("BuyNewBurnout", &Menu::BuyNewBurnout);
  object("CheckBuyOrNotBuyBurnout", &Menu::CheckBuyOrNotBuyBurnout);
  none("Engine_Upgrade_Rpm", &Menu::Engine_Upgrade_Rpm);
  none("Engine_Upgrade_Torque", &Menu::Engine_Upgrade_Torque);
  none("Engine_Upgrade_Manual", &Menu::Engine_Upgrade_Manual);
  object("SetFrontCambersBySlider", &Menu::SetFrontCambersBySlider);
  object("SetRearCambersBySlider", &Menu::SetRearCambersBySlider);
  object("SetFrontFlangeBySlider", &Menu::SetFrontFlangeBySlider);
  object("SetRearFlangeBySlider", &Menu::SetRearFlangeBySlider);
  none("SaveFlange", &Menu::SaveFlange);
  none("PlaceWheels", &Menu::PlaceWheels);
}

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
  auto car = [&r, &m](const std::string& name, std::function<std::string(VehicleSetting&)> get) {
    r.addField("Menu.tuning." + name, [&m, get] {
      VehicleSetting* c = m.selectedCar();
      return c ? get(*c) : std::string();
    });
  };
  static const char* const kSlots[] = {"spoiler", "headlights", "steer", "brakes",    "susp",
                                       "sensor",  "vinyl",      "roof",  "rearBumper"};
  for (int s = 0; s < kTunSlotCount; ++s) {
    car(kSlots[s], [s](VehicleSetting& c) { return std::to_string(c.CurrentTunNum[size_t(s)]); });
  }
  car("frontWheels", [](VehicleSetting& c) { return std::to_string(c.FrontCurrentWH); });
  car("rearWheels", [](VehicleSetting& c) { return std::to_string(c.RearCurrentWH); });
  car("frontCamber", [](VehicleSetting& c) { return fmt::general(c.FrontCamber); });
  car("rearCamber", [](VehicleSetting& c) { return fmt::general(c.RearCamber); });
  car("frontFlange", [](VehicleSetting& c) { return fmt::general(c.FrontFlange); });
  car("rearFlange", [](VehicleSetting& c) { return fmt::general(c.RearFlange); });
  car("rightSteer", [](VehicleSetting& c) { return c.IsRightSteer ? "true" : "false"; });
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
  for (size_t i = 0; i < m.vehicleSetting.size(); ++i) {
    VehicleSetting& car = m.vehicleSetting[i];
    std::string p = "Menu.vehicleSetting[" + std::to_string(i) + "].";
    auto add = [&r, &p](const char* family, size_t k, SceneObject* o) {
      if (o) r.addObject(p + family + "[" + std::to_string(k) + "]", *o);
    };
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

void registerTuningAutomation(Menu& menu, engine::Registry& registry) {
  addOperations(menu, registry);
  addFields(menu, registry);
  addPartObjects(menu, registry);
}

}  // namespace cs
