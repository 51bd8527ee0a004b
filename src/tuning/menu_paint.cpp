// The paint pages: body colour, window tint, smoothness and metallic, vinyls and the tyre smoke
// with its burnout preview.

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/material.h"
#include "platform/engine/scene.h"
#include "platform/store/color_entry.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/refusal.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_internal.h"
#include "tuning/tuning_shop.h"
#include "tuning/wheel_placement.h"

namespace cs {
namespace {

// Prices in coins. Each constant is used for the wallet check, the refusal message and the
// payment, so the three cannot drift apart.
constexpr int kColorPrice = 1000;
constexpr int kTintPrice = 2000;
constexpr int kSmokePrice = 2000;

// Keeps the picked red, green and blue but fixes the alpha at 0.2, whatever the swatch had: (1, 0,
// 0, 1) becomes (1, 0, 0, 0.2).
Color smokeTint(Color c) {
  return Color(c.r, c.g, c.b, 0.2f);
}

}  // namespace

// --- body colour ------------------------------------------------------------------------------
void TuningShop::ActiveCurrentColor(SceneObject* activeImage) {
  // A preview only: nothing is stored or paid. The material itself carries the choice, and
  // BuyNewColor reads the colour back from there.
  auto c = tuning::shopOf(menu_);
  Color picked;
  if (!c || !tuning::swatchColor(activeImage, picked)) return;
  menu_.mainColor = picked;
  engine::Material* paint = c->car.Car_Material.get();
  stage::setMainColor(paint, picked);
  stage::setColor(paint, "_Color", picked);
}

void TuningShop::BuyNewColor(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  Color onCar = stage::mainColor(c->car.Car_Material.get());
  // A purchase needs enough coins and a colour that differs from the one last bought. Coins are
  // tested first for the message too, so a player short of coins is told that even when the colour
  // is unchanged.
  if (!menu_.wallet.canPay(kColorPrice) || tuning::sameColor(c->car.Buyed_Color, onCar)) {
    if (!menu_.wallet.canPay(kColorPrice))
      tuning::refuseCoins(menu_, kColorPrice);
    else
      tuning::refusePurchase(menu_, refusal::kNothingChanged);
    return;
  }
  store::setColor(c->store, keys::color(c->N), onCar);
  // Keeps the comparison above current: pressing buy again with the same paint is then refused and
  // not charged twice.
  c->car.Buyed_Color = onCar;
  tuning::pay(menu_, kColorPrice);
  stage::show(BuyBtn, false);
}

void TuningShop::BackColor() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  engine::Material* paint = c->car.Car_Material.get();
  std::string key = keys::color(c->N);
  // The paint on the car is the fallback, so a car with no stored colour keeps its present look
  // instead of turning to some default.
  Color stored = store::getColor(c->store, key, stage::mainColor(paint));
  stage::setMainColor(paint, stored);
  store::setColor(c->store, key, stored);
}

// --- window tint ------------------------------------------------------------------------------
void TuningShop::CurrentTon(SceneObject* activeImage) {
  Color picked;
  if (!tuning::swatchColor(activeImage, picked)) return;
  // The window material belongs to the menu, not to a car, so this preview needs no shop context.
  // Main and reflection colour are set alike because only one colour is stored for both.
  stage::setMainColor(menu_.WindowMaterial.get(), picked);
  stage::setColor(menu_.WindowMaterial.get(), "_ReflectColor", picked);
}

void TuningShop::BuyNewTon(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  Color onCar = stage::mainColor(menu_.WindowMaterial.get());
  std::string key = keys::reflectColor(c->N);
  // Without a bought tint the car wears the plain glass: buying that back changes nothing.
  Color owned = c->store.hasKey(key) ? store::getColor(c->store, key) : menu_.WindowGlass;
  // The last comparison matters only when no tint is stored: it then tests against what getColor
  // gives for a missing key. With a stored tint it repeats the comparison before it.
  if (!menu_.wallet.canPay(kTintPrice) || tuning::sameColor(owned, onCar) ||
      tuning::sameColor(store::getColor(c->store, key), onCar)) {
    if (!menu_.wallet.canPay(kTintPrice))
      tuning::refuseCoins(menu_, kTintPrice);
    else
      tuning::refusePurchase(menu_, refusal::kNothingChanged);
    return;
  }
  store::setColor(c->store, key, onCar);
  tuning::pay(menu_, kTintPrice);
  stage::show(BuyBtn, false);
}

void TuningShop::BackTon() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  // A car that never bought a tint goes back to the glass it was applied with: the plain glass
  // colour, and only its reflection white.
  std::string key = keys::reflectColor(c->N);
  // Nothing is written to the store here. The missing key is what marks a car as having no bought
  // tint, and BuyNewTon relies on it too.
  if (!c->store.hasKey(key)) {
    stage::setMainColor(menu_.WindowMaterial.get(), menu_.WindowGlass);
    stage::setColor(menu_.WindowMaterial.get(), "_ReflectColor", Color::white());
    return;
  }
  Color stored = store::getColor(c->store, key);
  stage::setMainColor(menu_.WindowMaterial.get(), stored);
  stage::setColor(menu_.WindowMaterial.get(), "_ReflectColor", stored);
}

// --- smoothness and metallic, free and stored at once
// ---------------------------------------------
void TuningShop::SetSmooth(SceneObject* Slide) {
  // The value goes to three places that must agree: the car's field, the material and the store.
  // There is no buy or back step, so each slider change is final.
  auto c = tuning::shopOf(menu_);
  float v = 0;
  if (!c || !tuning::sliderValue(Slide, v)) return;
  c->car.Smoothness = v;
  stage::setFloat(c->car.Car_Material.get(), "_LightThreshold", v);
  c->store.setFloat(keys::smoothn(c->N), v);
}

void TuningShop::SetMetallic(SceneObject* Slide) {
  auto c = tuning::shopOf(menu_);
  float v = 0;
  if (!c || !tuning::sliderValue(Slide, v)) return;
  c->car.Metallic = v;
  stage::setFloat(c->car.Car_Material.get(), "_Metallic", v);
  c->store.setFloat(keys::met(c->N), v);
}

// --- vinyls -----------------------------------------------------------------------------------
// Vinyl 0 is the bare body and always owned. Others are owned per slot once bought; the key keeps
// a purchase across garage starts.
bool TuningShop::vinylOwned(VehicleSetting& car, int slot, int index) {
  // The flags are copied on the first call because SetVinyl and BuyNewVinyl later overwrite
  // Bought. Both call this method before they write the flag, so the copy is taken ahead of their
  // changes.
  if (!stockVinylsTaken_) {
    stockVinylsTaken_ = true;
    for (const VehicleSetting& entry : menu_.vehicleSetting) {
      std::vector<bool> flags;
      for (const auto& v : entry.Vinils_Sets) flags.push_back(v.Bought);
      stockVinyls_.push_back(std::move(flags));
    }
  }
  if (index == 0) return true;
  if (menu_.scene().engine().store().getInt(keys::boughtVinyl(slot, index)) != 0) return true;
  // The car must be an element of menu_.vehicleSetting, since its position comes from pointer
  // arithmetic: the third car gives 2. The position indexes the copied flags, while the slot
  // number is used for the store key. The size checks make a car or vinyl that is not in the copy
  // count as not owned.
  size_t position = size_t(&car - menu_.vehicleSetting.data());
  return position < stockVinyls_.size() && size_t(index) < stockVinyls_[position].size() &&
         stockVinyls_[position][size_t(index)];
}

void TuningShop::SetVinyl(int VinylNum) {
  auto c = tuning::shopOf(menu_);
  if (!c || !tuning::inList(VinylNum, int(c->car.Vinils_Sets.size()), "vinyl")) return;
  // Set before ownership is known, because BuyNewVinyl buys whatever index stands here.
  c->car.CurrentTunNum[kVinylSlot] = VinylNum;
  auto& vinyl = c->car.Vinils_Sets[size_t(VinylNum)];
  stage::setMainTexture(c->car.Car_Material.get(), vinyl.Vinil_Texture);
  vinyl.Bought = vinylOwned(c->car, c->N, VinylNum);
  // An owned vinyl is fitted as soon as it is picked, with no separate fit step. One that is not
  // owned stays a preview, and BackVinyl can still return to the stored index.
  if (vinyl.Bought) c->store.setInt(keys::currentsTunInts(kVinylSlot, c->N), VinylNum);
  stage::setText(menu_.menuGUI.VinylPrice, tuning::dollars(VinylNum == 0 ? 0 : vinyl.Price));
}

void TuningShop::BuyNewVinyl(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(menu_);
  if (!c || c->car.Vinils_Sets.empty()) return;
  int& index = c->car.CurrentTunNum[kVinylSlot];
  if (index < 0 || index >= int(c->car.Vinils_Sets.size())) index = 0;
  auto& vinyl = c->car.Vinils_Sets[size_t(index)];
  const bool bare = index == 0;
  const bool owned = vinylOwned(c->car, c->N, index);
  // The bare body skips both refusals and goes on to be stored as index 0. For the others
  // ownership is tested first: an owned vinyl is refused as owned even when the coins are short.
  if (!bare && (owned || !menu_.wallet.canPay(vinyl.Price))) {
    if (owned)
      tuning::refusePurchase(menu_, refusal::kOwnedAlready);
    else
      tuning::refuseCoins(menu_, vinyl.Price);
    return;
  }
  c->store.setInt(keys::currentsTunInts(kVinylSlot, c->N), index);
  // The bare body is free, whatever price the catalog gives it.
  if (!bare) tuning::pay(menu_, vinyl.Price);
  // The colour on the car is kept with the vinyl, at no extra cost.
  store::setColor(c->store, keys::color(c->N), stage::mainColor(c->car.Car_Material.get()));
  vinyl.Bought = true;
  // Vinyl 0 needs no key, because vinylOwned answers true for it before reading the store.
  if (!bare) c->store.setInt(keys::boughtVinyl(c->N, index), 1);
  stage::show(BuyBtn, false);
}

void TuningShop::BackVinyl() {
  auto c = tuning::shopOf(menu_);
  if (!c || c->car.Vinils_Sets.empty()) return;
  int& index = c->car.CurrentTunNum[kVinylSlot];
  // With nothing stored the current index is the fallback, so the vinyl on show stays. A stored
  // index outside the list falls back to the bare body.
  int stored = c->store.getInt(keys::currentsTunInts(kVinylSlot, c->N), index);
  index = tuning::inList(stored, int(c->car.Vinils_Sets.size()), "stored vinyl") ? stored : 0;
  stage::setMainTexture(c->car.Car_Material.get(), c->car.Vinils_Sets[size_t(index)].Vinil_Texture);
}

// --- tyre smoke ---------------------------------------------------------------------------------
void TuningShop::BurnoutMenu(SceneObject* Burnout) {
  stage::show(Burnout, true);
  // The flag stays set until CheckBuyOrNotBuyBurnout clears it, so opening the page must be paired
  // with leaving it.
  menu_.IsWheelRotation = true;
}

void TuningShop::SetBurnout(SceneObject* activeImage) {
  auto c = tuning::shopOf(menu_);
  Color picked;
  if (!c || !tuning::swatchColor(activeImage, picked)) return;
  // The car keeps the colour as picked, and the purchase stores it from here. The material could
  // not serve for that, since its alpha has been replaced by smokeTint.
  c->car.Burnout_Color = picked;
  stage::setColor(menu_.Burnout_Material.get(), "_TintColor", smokeTint(picked));
}

void TuningShop::BuyNewBurnout() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  if (!menu_.wallet.canPay(kSmokePrice)) {
    tuning::refuseCoins(menu_, kSmokePrice);
    return;
  }
  store::setColor(c->store, keys::colorBurnout(c->N), c->car.Burnout_Color);
  tuning::pay(menu_, kSmokePrice);
}

void TuningShop::CheckBuyOrNotBuyBurnout(SceneObject* Burnout) {
  // The smoke and the wheel spin are stopped before the shop check, so the preview ends even when
  // there is no shop context.
  stage::show(Burnout, false);
  menu_.IsWheelRotation = false;
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  // The spin undone: the wheels back to their camber.
  tuning::camberWheels(*c);
  std::string key = keys::colorBurnout(c->N);
  // Drops a colour that was picked but not bought: the stored one returns, or white when the car
  // has none.
  c->car.Burnout_Color = c->store.hasKey(key) ? store::getColor(c->store, key) : Color::white();
  stage::setColor(menu_.Burnout_Material.get(), "_TintColor", smokeTint(c->car.Burnout_Color));
}

}  // namespace cs
