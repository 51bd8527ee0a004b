// The paint pages: body colour, window tint, smoothness and metallic, vinyls and the tyre smoke
// with its burnout preview.

#include "platform/core/log.h"
#include "platform/engine/material.h"
#include "platform/store/color_entry.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_internal.h"
#include "tuning/wheel_placement.h"

namespace cs {
namespace {

constexpr int kColorPrice = 1000;
constexpr int kTintPrice = 2000;
constexpr int kSmokePrice = 2000;

Color smokeTint(Color c) {
  return Color(c.r, c.g, c.b, 0.2f);
}

}  // namespace

// --- body colour ------------------------------------------------------------------------------
void Menu::ActiveCurrentColor(SceneObject* activeImage) {
  auto c = tuning::shopOf(*this);
  Color picked;
  if (!c || !tuning::swatchColor(activeImage, picked)) return;
  mainColor = picked;
  engine::Material* paint = c->car.Car_Material.get();
  stage::setMainColor(paint, picked);
  stage::setColor(paint, "_Color", picked);
}

void Menu::BuyNewColor(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(*this);
  if (!c) return;
  Color onCar = stage::mainColor(c->car.Car_Material.get());
  if (!wallet.canPay(kColorPrice) || tuning::sameColor(c->car.Buyed_Color, onCar)) {
    tuning::refusePurchase(*this);
    return;
  }
  store::setColor(c->store, keys::color(c->N), onCar);
  c->car.Buyed_Color = onCar;
  tuning::pay(*this, kColorPrice);
  stage::show(BuyBtn, false);
}

void Menu::BackColor() {
  auto c = tuning::shopOf(*this);
  if (!c) return;
  engine::Material* paint = c->car.Car_Material.get();
  std::string key = keys::color(c->N);
  Color stored = store::getColor(c->store, key, stage::mainColor(paint));
  stage::setMainColor(paint, stored);
  store::setColor(c->store, key, stored);
}

// --- window tint ------------------------------------------------------------------------------
void Menu::CurrentTon(SceneObject* activeImage) {
  Color picked;
  if (!tuning::swatchColor(activeImage, picked)) return;
  stage::setMainColor(WindowMaterial.get(), picked);
  stage::setColor(WindowMaterial.get(), "_ReflectColor", picked);
}

void Menu::BuyNewTon(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(*this);
  if (!c) return;
  Color onCar = stage::mainColor(WindowMaterial.get());
  std::string key = keys::reflectColor(c->N);
  if (!wallet.canPay(kTintPrice) || tuning::sameColor(store::getColor(c->store, key), onCar)) {
    tuning::refusePurchase(*this);
    return;
  }
  store::setColor(c->store, key, onCar);
  tuning::pay(*this, kTintPrice);
  stage::show(BuyBtn, false);
}

void Menu::BackTon() {
  auto c = tuning::shopOf(*this);
  if (!c) return;
  // A car that never bought a tint has clear (white) windows, as it is shown when applied.
  Color stored = store::getColor(c->store, keys::reflectColor(c->N), Color::white());
  stage::setMainColor(WindowMaterial.get(), stored);
  stage::setColor(WindowMaterial.get(), "_ReflectColor", stored);
}

// --- smoothness and metallic, free and stored at once
// ---------------------------------------------
void Menu::SetSmooth(SceneObject* Slide) {
  auto c = tuning::shopOf(*this);
  float v = 0;
  if (!c || !tuning::sliderValue(Slide, v)) return;
  c->car.Smoothness = v;
  stage::setFloat(c->car.Car_Material.get(), "_LightThreshold", v);
  c->store.setFloat(keys::smoothn(c->N), v);
}

void Menu::SetMetallic(SceneObject* Slide) {
  auto c = tuning::shopOf(*this);
  float v = 0;
  if (!c || !tuning::sliderValue(Slide, v)) return;
  c->car.Metallic = v;
  stage::setFloat(c->car.Car_Material.get(), "_Metallic", v);
  c->store.setFloat(keys::met(c->N), v);
}

// --- vinyls -----------------------------------------------------------------------------------
// Vinyl 0 is the bare body and always owned. Others are owned per slot once bought; the key keeps
// a purchase across garage starts.
bool Menu::vinylOwned(VehicleSetting& car, int slot, int index) {
  if (!stockVinylsTaken_) {
    stockVinylsTaken_ = true;
    for (const VehicleSetting& entry : vehicleSetting) {
      std::vector<bool> flags;
      for (const auto& v : entry.Vinils_Sets) flags.push_back(v.Bought);
      stockVinyls_.push_back(std::move(flags));
    }
  }
  if (index == 0) return true;
  if (prefs().getInt(keys::boughtVinyl(slot, index)) != 0) return true;
  size_t position = size_t(&car - vehicleSetting.data());
  return position < stockVinyls_.size() && size_t(index) < stockVinyls_[position].size() &&
         stockVinyls_[position][size_t(index)];
}

void Menu::SetVinyl(int VinylNum) {
  auto c = tuning::shopOf(*this);
  if (!c || !tuning::inList(VinylNum, int(c->car.Vinils_Sets.size()), "vinyl")) return;
  c->car.CurrentTunNum[kVinylSlot] = VinylNum;
  auto& vinyl = c->car.Vinils_Sets[size_t(VinylNum)];
  stage::setMainTexture(c->car.Car_Material.get(), vinyl.Vinil_Texture);
  vinyl.Bought = vinylOwned(c->car, c->N, VinylNum);
  if (vinyl.Bought) c->store.setInt(keys::currentsTunInts(kVinylSlot, c->N), VinylNum);
  stage::setText(menuGUI.VinylPrice, tuning::dollars(VinylNum == 0 ? 0 : vinyl.Price));
}

void Menu::BuyNewVinyl(SceneObject* BuyBtn) {
  auto c = tuning::shopOf(*this);
  if (!c || c->car.Vinils_Sets.empty()) return;
  int& index = c->car.CurrentTunNum[kVinylSlot];
  if (index < 0 || index >= int(c->car.Vinils_Sets.size())) index = 0;
  auto& vinyl = c->car.Vinils_Sets[size_t(index)];
  const bool bare = index == 0;
  const bool owned = vinylOwned(c->car, c->N, index);
  if (!bare && (owned || !wallet.canPay(vinyl.Price))) {
    tuning::refusePurchase(*this);
    return;
  }
  c->store.setInt(keys::currentsTunInts(kVinylSlot, c->N), index);
  // The bare body is free, whatever price the catalog gives it.
  if (!bare) tuning::pay(*this, vinyl.Price);
  // The colour on the car is kept with the vinyl, at no extra cost.
  store::setColor(c->store, keys::color(c->N), stage::mainColor(c->car.Car_Material.get()));
  vinyl.Bought = true;
  if (!bare) c->store.setInt(keys::boughtVinyl(c->N, index), 1);
  stage::show(BuyBtn, false);
}

void Menu::BackVinyl() {
  auto c = tuning::shopOf(*this);
  if (!c || c->car.Vinils_Sets.empty()) return;
  int& index = c->car.CurrentTunNum[kVinylSlot];
  int stored = c->store.getInt(keys::currentsTunInts(kVinylSlot, c->N), index);
  index = tuning::inList(stored, int(c->car.Vinils_Sets.size()), "stored vinyl") ? stored : 0;
  stage::setMainTexture(c->car.Car_Material.get(), c->car.Vinils_Sets[size_t(index)].Vinil_Texture);
}

// --- tyre smoke ---------------------------------------------------------------------------------
void Menu::BurnoutMenu(SceneObject* Burnout) {
  stage::show(Burnout, true);
  IsWheelRotation = true;
}

void Menu::SetBurnout(SceneObject* activeImage) {
  auto c = tuning::shopOf(*this);
  Color picked;
  if (!c || !tuning::swatchColor(activeImage, picked)) return;
  c->car.Burnout_Color = picked;
  stage::setColor(Burnout_Material.get(), "_TintColor", smokeTint(picked));
}

void Menu::BuyNewBurnout() {
  auto c = tuning::shopOf(*this);
  if (!c) return;
  if (!wallet.canPay(kSmokePrice)) {
    tuning::refusePurchase(*this);
    return;
  }
  store::setColor(c->store, keys::colorBurnout(c->N), c->car.Burnout_Color);
  tuning::pay(*this, kSmokePrice);
}

void Menu::CheckBuyOrNotBuyBurnout(SceneObject* Burnout) {
  stage::show(Burnout, false);
  IsWheelRotation = false;
  auto c = tuning::shopOf(*this);
  if (!c) return;
  // The spin undone: the wheels back to their camber.
  tuning::camberWheels(*c);
  std::string key = keys::colorBurnout(c->N);
  c->car.Burnout_Color = c->store.hasKey(key) ? store::getColor(c->store, key) : Color::white();
  stage::setColor(Burnout_Material.get(), "_TintColor", smokeTint(c->car.Burnout_Color));
}

}  // namespace cs
