#pragma once
// The tuning shop: the screen operations of the customization pages, bound to their buttons,
// swatches and sliders. Each works on the garage's selected owned car and writes its choices
// under that car's garage slot. It sits beside the garage controller (Menu) on the same object
// and reaches the profile, the wallet and the widgets through it.

#include <vector>

#include "platform/engine/component.h"
#include "profile/catalog.h"

namespace cs {

class Menu;

class TuningShop : public engine::Component {
 public:
  explicit TuningShop(Menu& menu) : menu_(menu) {}

  Menu& menu() const { return menu_; }

  // Body kit: browse (preview), buy (also fits), leave (restore the fitted part), fit.
  void NextSpoiler(int Num);
  void BuyNew_Spoiler(SceneObject* Btn);
  void CheckBuyOrNotBuy_Spoiler(SceneObject* Btn);
  void SetSpoiler(SceneObject* SelectBtn);
  void NextRbump(int Num);
  void BuyNew_Rbump(SceneObject* Btn);
  void CheckBuyOrNotBuy_Rbump(SceneObject* Btn);
  void SetRbump(SceneObject* SelectBtn);
  void NextRoof(int Num);
  void BuyNew_Roof(SceneObject* Btn);
  void CheckBuyOrNotBuy_Roof(SceneObject* Btn);
  void SetRoof(SceneObject* SelectBtn);
  void NextHeadLight(int Num);
  void BuyNew_HeadLight(SceneObject* Btn);
  void CheckBuyOrNotBuy_HeadLight(SceneObject* Btn);
  void SetHeadLight(SceneObject* SelectBtn);
  void HdMenu(SceneObject* Btn);
  void HdMenuBack(SceneObject* Btn);
  void NextDatchik(int Num);
  void BuyNew_Datchik();
  void CheckBuyOrNotBuy_Datchik();
  void SetDatchik();
  void NextSusp(int Num);
  void BuyNew_Susp();
  void CheckBuyOrNotBuy_Susp();
  void SetSusp();
  void SuspMenu();
  void NextSteer(int Num);
  void BuyNew_Steer();
  void CheckBuyOrNotBuy_Steer();
  void SetSteer();
  void ConvertSteer();
  // Wheels per axle (WheelMode 1 front, 2 rear) and brakes.
  void NextWheel(int Num);
  void BuyNewWheel();
  void SetWheel();
  void CheckBuyOrNoutBuyWheel(SceneObject* Btn);
  void SwitchWheelMode(int ModeNum);
  void BrakeMenu();
  void SetBrake(int BrakeNum);
  void BuyNewBrake();
  void SelectBrake();
  void CheckBuyOrNoutBuyBrake();
  // Paint: swatches pass their image, sliders themselves.
  void ActiveCurrentColor(SceneObject* activeImage);
  void BuyNewColor(SceneObject* BuyBtn);
  void BackColor();
  void CurrentTon(SceneObject* activeImage);
  void BuyNewTon(SceneObject* BuyBtn);
  void BackTon();
  void SetSmooth(SceneObject* Slide);
  void SetMetallic(SceneObject* Slide);
  void SetVinyl(int VinylNum);
  void BuyNewVinyl(SceneObject* BuyBtn);
  void BackVinyl();
  void BurnoutMenu(SceneObject* Burnout);
  void SetBurnout(SceneObject* activeImage);
  void BuyNewBurnout();
  void CheckBuyOrNotBuyBurnout(SceneObject* Burnout);
  // Engine upgrades, up to level 5 each.
  void Engine_Upgrade_Rpm();
  void Engine_Upgrade_Torque();
  void Engine_Upgrade_Manual();
  // Stance: sliders move the wheels at once; SaveFlange stores all four values.
  void SetFrontCambersBySlider(SceneObject* slider);
  void SetRearCambersBySlider(SceneObject* slider);
  void SetFrontFlangeBySlider(SceneObject* slider);
  void SetRearFlangeBySlider(SceneObject* slider);
  void SaveFlange();
  // Wheel placement on the selected car: anchors, stored camber, flange, calipers.
  void PlaceWheels();

 private:
  Menu& menu_;
  // The catalog's vinyl flags, taken before the first vinyl purchase.
  std::vector<std::vector<bool>> stockVinyls_;
  bool stockVinylsTaken_ = false;
  bool vinylOwned(VehicleSetting& car, int slot, int index);
};

// The tuning shop beside this garage controller; added there when the scene gave none.
TuningShop& tuningShopOf(Menu& menu);

}  // namespace cs
