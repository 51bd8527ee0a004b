// The body-kit pages: spoilers, rear bumpers, roofs, headlights, sensors, suspensions and
// steering wheels, with the headlight page guard and the steering-side conversion.

#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "profile/refusal.h"
#include "tuning/body_kit_family.h"
#include "tuning/tuning_shop.h"

namespace cs {
namespace {

using tuning::BodyKitFamily;
using tuning::ShopContext;

// Each of these functions bundles one family for the shared steps, filling the fields of
// BodyKitFamily by position. Name text, price text and the two buttons are all SceneObject
// pointers in a row, so swapping two of them still compiles. The option list is held by reference
// into the car, so a family is built afresh for each call and not kept. The lambda copies N
// because it is called after this function has returned.
BodyKitFamily<VehicleSetting::Spoilers> spoilers(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"spoiler",
          kSpoilerSlot,
          c.car.Spoiler,
          &VehicleSetting::Spoilers::_Spoiler,
          [N](const auto& o) { return keys::boughtSpoiler(N, o.SpoilerID); },
          g.SpoilerName,
          g.SpoilerPrice,
          g.CustomizationMenu.SpoilerBuyButton,
          g.CustomizationMenu.SpoilerSelectButton};
}

// The null in the sixth place is the name text: this family has a price text but no name text.
BodyKitFamily<VehicleSetting::RearBumpers> rearBumpers(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"rear bumper",
          kRearBumperSlot,
          c.car._RearBumpers,
          &VehicleSetting::RearBumpers::Obj,
          [N](const auto& o) { return keys::boughtRbump(N, o.ID); },
          nullptr,
          g.RbumpPrice,
          g.CustomizationMenu.RbumpBuy,
          g.CustomizationMenu.RbumpSet};
}

BodyKitFamily<VehicleSetting::Roof> roofs(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"roof part",
          kRoofSlot,
          c.car._Roof,
          &VehicleSetting::Roof::Roof_Object,
          [N](const auto& o) { return keys::boughtRoof(N, o.RoofID); },
          nullptr,
          g.RfPrice,
          g.CustomizationMenu.RFbuy,
          g.CustomizationMenu.RFset};
}

// The one family whose list is expected to be empty for some cars. The shared steps test for that
// before indexing, so the callers need no check of their own.
BodyKitFamily<VehicleSetting::HeadLights> headLights(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"headlight",
          kHeadLightSlot,
          c.car._HeadLights,
          &VehicleSetting::HeadLights::Headlight_Object,
          [N](const auto& o) { return keys::boughtHeadL(N, o.HeadLightID); },
          nullptr,
          g.LightsPrice,
          g.CustomizationMenu.HLbuy,
          g.CustomizationMenu.HLset};
}

// keys::datchik serves as this family's bought flag: the shared buy step writes 1 under it and
// refreshBought reads it back.
BodyKitFamily<VehicleSetting::Datchiks> datchiks(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"sensor",
          kDatchikSlot,
          c.car._Datchiks,
          &VehicleSetting::Datchiks::Datchik_Object,
          [N](const auto& o) { return keys::datchik(N, o.DatchikID); },
          nullptr,
          g.DatPrice,
          g.CustomizationMenu.DatchikBuyButton,
          g.CustomizationMenu.DatchikSelectButton};
}

// The suspension options also carry MinusSusp, which the shared steps ignore. The suspension
// methods take the option those steps return and apply or store the drop themselves.
BodyKitFamily<VehicleSetting::SuspSets> suspensions(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"suspension",
          kSuspSlot,
          c.car.Susp_Sets,
          &VehicleSetting::SuspSets::SuspSet,
          [N](const auto& o) { return keys::boughtSusp(N, o.SuspID); },
          g.SuspName,
          g.SuspPrice,
          g.CustomizationMenu.SuspBuyButton,
          g.CustomizationMenu.SuspSelectButton};
}

BodyKitFamily<VehicleSetting::Steer_Wheels> steerWheels(ShopContext& c) {
  const MenuGUI& g = c.menu.menuGUI;
  int N = c.N;
  return {"steering wheel",
          kSteerWheelSlot,
          c.car.SteerWheels,
          &VehicleSetting::Steer_Wheels::_SteerWheel,
          [N](const auto& o) { return keys::boughtSteer(N, o.SteerWheelID); },
          g.SteerName,
          g.SteerPrice,
          g.CustomizationMenu.SteerBuyButton,
          g.CustomizationMenu.SteerSelectButton};
}

// The body sits lower by the suspension's drop.
void lowerBody(VehicleSetting& car, const VehicleSetting::SuspSets& susp) {
  // Sets the whole local position instead of moving the body by a difference, so calling it for
  // one option after another does not add up. A drop of 0.05 gives y = 0.03 - 0.05 = -0.02.
  stage::setLocalPosition(car.BodyTransform, Vec3(0, 0.03f - susp.MinusSusp, 0));
}

// The race reads the suspension row as an integer; the lowering stays under its older key.
void storeSuspensionHandOver(ShopContext& c, const VehicleSetting::SuspSets& susp) {
  // Call this only after a buy or fit that succeeded: both have already brought the index into the
  // list's range, and the value is copied here unchecked.
  c.store.setInt(keys::currentSuspNum(c.N), c.car.CurrentTunNum[kSuspSlot]);
  c.store.setFloat(keys::currentSuspLowering(), susp.MinusSusp);
}

}  // namespace

// --- spoiler ----------------------------------------------------------------------------------
void TuningShop::NextSpoiler(int Num) {
  // Browsing changes only the car's index and what is shown. The fitted index in the store stays
  // as it was, which is how the leave step can undo a preview.
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, spoilers(*c), Num, true);
}
void TuningShop::BuyNew_Spoiler(SceneObject* Btn) {
  // The final true makes the buy step also write the wallet's coin count to the store, after the
  // payment, so the reduced count is what is saved. The other families here leave it at its
  // default of false.
  if (auto c = tuning::shopOf(menu_)) tuning::buy(*c, spoilers(*c), {Btn}, true);
}
void TuningShop::CheckBuyOrNotBuy_Spoiler(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) {
    // The fallback 0 puts option 0 back on when no index is stored. With 2 stored and 4 previewed,
    // option 4 is hidden, the index returns to 2 and option 2 is shown.
    tuning::leave(*c, spoilers(*c), 0, {Btn, menu_.menuGUI.CustomizationMenu.SpoilerSelectButton});
  }
}
void TuningShop::SetSpoiler(SceneObject* SelectBtn) {
  // Fitting rereads the bought flag first. For an option that is not owned it stores nothing and
  // leaves the select button as it is.
  if (auto c = tuning::shopOf(menu_)) tuning::fit(*c, spoilers(*c), {SelectBtn});
}

// --- rear bumper ------------------------------------------------------------------------------
void TuningShop::NextRbump(int Num) {
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, rearBumpers(*c), Num, true);
}
void TuningShop::BuyNew_Rbump(SceneObject* Btn) {
  // The button passed in is hidden only after a successful purchase; a refused one leaves it in
  // place so the player can try again.
  if (auto c = tuning::shopOf(menu_)) tuning::buy(*c, rearBumpers(*c), {Btn});
}
void TuningShop::CheckBuyOrNotBuy_Rbump(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) {
    // Both buttons are hidden whatever was previewed, because browsing decides again which of them
    // to show.
    tuning::leave(*c, rearBumpers(*c), 0, {Btn, menu_.menuGUI.CustomizationMenu.RbumpSet});
  }
}
void TuningShop::SetRbump(SceneObject* SelectBtn) {
  if (auto c = tuning::shopOf(menu_)) tuning::fit(*c, rearBumpers(*c), {SelectBtn});
}

// --- roof -------------------------------------------------------------------------------------
void TuningShop::NextRoof(int Num) {
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, roofs(*c), Num, true);
}
void TuningShop::BuyNew_Roof(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) tuning::buy(*c, roofs(*c), {Btn});
}
void TuningShop::CheckBuyOrNotBuy_Roof(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) {
    tuning::leave(*c, roofs(*c), 0, {Btn, menu_.menuGUI.CustomizationMenu.RFset});
  }
}
void TuningShop::SetRoof(SceneObject* SelectBtn) {
  if (auto c = tuning::shopOf(menu_)) tuning::fit(*c, roofs(*c), {SelectBtn});
}

// --- headlights (a car may have none: then every step does nothing) ----------------------------
void TuningShop::NextHeadLight(int Num) {
  // For a car without headlights browse returns before it touches the buttons or the price, so
  // they keep their last state.
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, headLights(*c), Num, true);
}
void TuningShop::BuyNew_HeadLight(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) tuning::buy(*c, headLights(*c), {Btn});
}
void TuningShop::CheckBuyOrNotBuy_HeadLight(SceneObject* Btn) {
  if (auto c = tuning::shopOf(menu_)) {
    tuning::leave(*c, headLights(*c), 0, {Btn, menu_.menuGUI.CustomizationMenu.HLset});
  }
}
void TuningShop::SetHeadLight(SceneObject* SelectBtn) {
  if (auto c = tuning::shopOf(menu_)) tuning::fit(*c, headLights(*c), {SelectBtn});
}

void TuningShop::HdMenu(SceneObject* Btn) {
  VehicleSetting* car = menu_.selectedCar();
  // Only a car without headlights is acted on: its button is disabled and the icon swapped. For
  // other cars nothing is set here, so an earlier disabled state lasts until HdMenuBack clears it.
  if (!car || !car->_HeadLights.empty()) return;
  tuning::setInteractable(Btn, false);
  stage::setRawImage(menu_.menuGUI.CustomizationMenu.Hdicon, menu_.menuGUI.CustomizationMenu.HD2);
}

void TuningShop::HdMenuBack(SceneObject* Btn) {
  // Restores the button and icon without looking at the selected car, so it undoes HdMenu even if
  // another car has been selected since.
  tuning::setInteractable(Btn, true);
  stage::setRawImage(menu_.menuGUI.CustomizationMenu.Hdicon, menu_.menuGUI.CustomizationMenu.HD1);
}

// --- sensor: the select button stays for the fitted one, leaving keeps an unstored preview ------
void TuningShop::NextDatchik(int Num) {
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, datchiks(*c), Num, false);
}
void TuningShop::BuyNew_Datchik() {
  if (auto c = tuning::shopOf(menu_)) {
    tuning::buy(*c, datchiks(*c), {menu_.menuGUI.CustomizationMenu.DatchikBuyButton});
  }
}
void TuningShop::CheckBuyOrNotBuy_Datchik() {
  if (auto c = tuning::shopOf(menu_)) {
    const Customization_GUI& g = menu_.menuGUI.CustomizationMenu;
    // The fallback is the index being previewed, read before leave changes anything. With nothing
    // stored and sensor 3 previewed, 3 is hidden and shown again and stays; with 1 stored, the car
    // returns to sensor 1.
    tuning::leave(*c, datchiks(*c), c->car.CurrentTunNum[kDatchikSlot],
                  {g.DatchikSelectButton, g.DatchikBuyButton});
  }
}
void TuningShop::SetDatchik() {
  // The hide list is empty because this page keeps its select button on the fitted sensor, as the
  // false passed to browse does.
  if (auto c = tuning::shopOf(menu_)) tuning::fit(*c, datchiks(*c), {});
}

// --- suspension: the body is hidden on its page and lowered by the option's drop ---------------
void TuningShop::SuspMenu() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto family = suspensions(*c);
  // The option is shown explicitly here because the page can open before any browsing step has
  // run. For an empty family this part is skipped, but the body is still hidden.
  if (auto* susp = tuning::selected(*c, family)) {
    stage::show(susp->SuspSet, true);
    stage::setText(menu_.menuGUI.SuspName, susp->name);
  }
  stage::show(c->car.BodyOBJ, false);
}
void TuningShop::NextSusp(int Num) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  // The body is moved although it is hidden on this page, so its height already matches the
  // previewed option when it is shown again.
  if (auto* susp = tuning::browse(*c, suspensions(*c), Num, true)) lowerBody(c->car, *susp);
}
void TuningShop::BuyNew_Susp() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto family = suspensions(*c);
  // Buying also fits, so the race's values must be written here as well as in SetSusp. The
  // selected option cannot be null at this point, because buy returns true only when there was
  // one.
  if (tuning::buy(*c, family, {menu_.menuGUI.CustomizationMenu.SuspBuyButton})) {
    storeSuspensionHandOver(*c, *tuning::selected(*c, family));
  }
}
void TuningShop::CheckBuyOrNotBuy_Susp() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  const Customization_GUI& g = menu_.menuGUI.CustomizationMenu;
  auto family = suspensions(*c);
  // As with the sensor, the fallback is the previewed index, so a car with no stored suspension
  // keeps the one on show.
  auto* fitted = tuning::leave(*c, family, c->car.CurrentTunNum[kSuspSlot],
                               {g.SuspBuyButton, g.SuspSelectButton});
  // Comes before the test on the fitted option, so the body hidden by SuspMenu returns even when
  // the car has no suspension options.
  stage::show(c->car.BodyOBJ, true);
  // Browsing moved the body to the previewed option's height; this sets it to that of the option
  // now on the car.
  if (fitted) lowerBody(c->car, *fitted);
}
void TuningShop::SetSusp() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto family = suspensions(*c);
  // The hand-over depends on fit's result, so a suspension that is not owned never reaches the
  // values stored for the race.
  if (auto* fitted = tuning::fit(*c, family, {menu_.menuGUI.CustomizationMenu.SuspSelectButton})) {
    storeSuspensionHandOver(*c, *fitted);
  }
}

// --- steering wheel -----------------------------------------------------------------------------
void TuningShop::NextSteer(int Num) {
  if (auto c = tuning::shopOf(menu_)) tuning::browse(*c, steerWheels(*c), Num, true);
}
void TuningShop::BuyNew_Steer() {
  if (auto c = tuning::shopOf(menu_)) {
    const Customization_GUI& g = menu_.menuGUI.CustomizationMenu;
    // Hides the select button along with the buy button, since the purchase has already fitted the
    // wheel and there is nothing left to select.
    tuning::buy(*c, steerWheels(*c), {g.SteerBuyButton, g.SteerSelectButton});
  }
}
void TuningShop::CheckBuyOrNotBuy_Steer() {
  if (auto c = tuning::shopOf(menu_)) {
    const Customization_GUI& g = menu_.menuGUI.CustomizationMenu;
    tuning::leave(*c, steerWheels(*c), 0, {g.SteerBuyButton, g.SteerSelectButton});
  }
}
void TuningShop::SetSteer() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto family = steerWheels(*c);
  // The name is written again only when the fit went through; a refused fit returns null and
  // leaves the text alone.
  if (auto* fitted = tuning::fit(*c, family, {menu_.menuGUI.CustomizationMenu.SteerSelectButton})) {
    stage::setText(menu_.menuGUI.SteerName, fitted->name);
  }
}

// Left- or right-hand drive, 5 bitcoins each way.
void TuningShop::ConvertSteer() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  // The spending comes first and decides the rest: when it fails, the side, the store and the
  // interior are all left untouched.
  if (!menu_.wallet.spendBitcoins(5)) {
    tuning::refusePurchase(menu_, refusal::tooFewBitcoins(5, menu_.wallet.bitcoins()));
    return;
  }
  VehicleSetting& car = c->car;
  car.IsRightSteer = !car.IsRightSteer;
  c->store.setInt(keys::rightSteer(c->N), car.IsRightSteer ? 1 : 0);
  // Right-hand drive is the same interior mirrored along its x axis. The scale is set outright,
  // not multiplied, so it follows the flag: converting twice gives (1, 1, 1) again, at a cost of
  // 10 bitcoins.
  stage::setLocalScale(car.Interior, car.IsRightSteer ? Vec3(-1, 1, 1) : Vec3(1, 1, 1));
}

}  // namespace cs
