/*
 * Previews, sells and restores the garage's floor and wall textures through one set of templates,
 * which work on a Room that refers to the component's own list, index and material. The first
 * frame puts the stored choice on the materials and marks what is owned. After that a pick only
 * previews an item until it is owned, a purchase charges for the item last picked, and going back
 * returns to the stored index. The floor colour takes a shorter path, stored as soon as a swatch
 * is chosen.
 */
#include "tuning/garage_customize.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/store/color_entry.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/tuning_internal.h"

namespace cs {
namespace {

constexpr int kFloorKey = 1;
constexpr int kFloorColorKey = 2;
constexpr int kWallKey = 3;
// Floor colour used while no colour is stored.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// One catalog of the room (floors or walls) with what tells them apart.
template <class Item>
struct Room {
  const char* what;
  std::vector<Item>& items;
  // A reference, like items: Room is passed by value, yet writes through it reach the component.
  int& current;
  engine::Material* material;
  SceneObject* priceText;
  int fittedKey;
  std::string (*boughtKey)(int);
};

template <class Item>
void setUp(store::PreferenceStore& store, Room<Item> r) {
  // Owned items get price 0 here, so picking one later shows a zero price.
  for (size_t i = 0; i < r.items.size(); ++i) {
    if (store.getInt(r.boughtKey(int(i))) != 0) {
      r.items[i].BOUGHT = true;
      r.items[i].Price = 0;
    }
  }
  // An empty list has no valid index, so this return must come before the subscript below.
  if (r.items.empty()) return;
  r.current = checkedIndex(store.getInt(keys::garageTun(r.fittedKey)), int(r.items.size()), r.what);
  Item& fitted = r.items[size_t(r.current)];
  stage::setMainTexture(r.material, fitted._Texture);
  // The fitted item counts as owned even when its bought key is not set.
  fitted.BOUGHT = true;
  fitted.Price = 0;
}

template <class Item>
void pick(store::PreferenceStore& store, Room<Item> r, int index) {
  if (!tuning::inList(index, int(r.items.size()), r.what)) return;
  r.current = index;
  Item& item = r.items[size_t(index)];
  stage::setMainTexture(r.material, item._Texture);
  stage::setText(r.priceText, tuning::dollars(item.Price));
  // An item not yet owned is only shown: the stored index stays as it was, and back can return to
  // it.
  if (item.BOUGHT) store.setInt(keys::garageTun(r.fittedKey), index);
}

// Buys the item that pick last made current; without a menu, with too few coins or for an owned
// item nothing changes.
template <class Item>
void buy(store::PreferenceStore& store, Menu* menu, Room<Item> r) {
  if (!menu || !tuning::inList(r.current, int(r.items.size()), r.what)) return;
  Item& item = r.items[size_t(r.current)];
  if (!menu->wallet.canPay(item.Price) || item.BOUGHT) return;
  store.setInt(keys::garageTun(r.fittedKey), r.current);
  // The price must be spent before it is cleared: an item of 300 would otherwise cost 0.
  menu->wallet.spendCoins(item.Price);
  item.Price = 0;
  stage::setText(r.priceText, tuning::dollars(0));
  // Owned from now on, also after the next garage start.
  item.BOUGHT = true;
  // setUp reads this key to restore ownership.
  store.setInt(r.boughtKey(r.current), 1);
}

// Drops the preview by reading the index last stored by pick or buy.
template <class Item>
void back(store::PreferenceStore& store, Room<Item> r) {
  if (r.items.empty()) return;
  r.current = checkedIndex(store.getInt(keys::garageTun(r.fittedKey)), int(r.items.size()), r.what);
  stage::setMainTexture(r.material, r.items[size_t(r.current)]._Texture);
}

// The values follow the order of Room's fields. The result refers into d, so it is built afresh
// for each operation and must not outlive d.
Room<Garage_Customize::Floors> floorsOf(Garage_Customize& d) {
  return {"floor",      d._Floors, d.CurrentFloor,   d.FloorMaterial.get(),
          d.Floor_Text, kFloorKey, keys::boughtFloor};
}

Room<Garage_Customize::Walls> wallsOf(Garage_Customize& d) {
  return {"wall",      d._Walls, d.CurrentWall,   d.WallMaterial.get(),
          d.Wall_Text, kWallKey, keys::boughtWall};
}

}  // namespace

store::PreferenceStore& Garage_Customize::prefs() const {
  return scene().engine().store();
}

void Garage_Customize::onFirstFrame() {
  store::PreferenceStore& store = prefs();
  setUp(store, floorsOf(*this));
  setUp(store, wallsOf(*this));
  std::string colorKey = keys::garageTun(kFloorColorKey);
  // hasKey tells a stored colour from none at all, whatever colour was stored.
  stage::setMainColor(FloorMaterial.get(),
                      store.hasKey(colorKey) ? store::getColor(store, colorKey) : kGrey);
}

void Garage_Customize::SetColor(SceneObject* activeImage) {
  Color picked;
  // Without a readable swatch colour both the material and the stored colour stay as they are.
  if (!tuning::swatchColor(activeImage, picked)) return;
  stage::setMainColor(FloorMaterial.get(), picked);
  store::setColor(prefs(), keys::garageTun(kFloorColorKey), picked);
}

void Garage_Customize::SetFloor(int FloorlNum) {
  pick(prefs(), floorsOf(*this), FloorlNum);
}
void Garage_Customize::BuyNewFloor() {
  buy(prefs(), MenuScript, floorsOf(*this));
}
void Garage_Customize::BackFloor() {
  back(prefs(), floorsOf(*this));
}
void Garage_Customize::SetWall(int WallNum) {
  pick(prefs(), wallsOf(*this), WallNum);
}
void Garage_Customize::BuyNewWall() {
  buy(prefs(), MenuScript, wallsOf(*this));
}
void Garage_Customize::BackWall() {
  back(prefs(), wallsOf(*this));
}

// The lambdas hold d by reference, so it must live as long as the registry may call them.
void registerGarageCustomizeAutomation(Garage_Customize& d, engine::Registry& r) {
  using engine::Args;
  r.addOperation("Garage_Customize.SetColor", [&d](const Args& a) { d.SetColor(a.objectAt(0)); });
  r.addOperation("Garage_Customize.SetFloor", [&d](const Args& a) { d.SetFloor(a.intAt(0)); });
  r.addOperation("Garage_Customize.BuyNewFloor", [&d](const Args&) { d.BuyNewFloor(); });
  r.addOperation("Garage_Customize.BackFloor", [&d](const Args&) { d.BackFloor(); });
  r.addOperation("Garage_Customize.SetWall", [&d](const Args& a) { d.SetWall(a.intAt(0)); });
  r.addOperation("Garage_Customize.BuyNewWall", [&d](const Args&) { d.BuyNewWall(); });
  r.addOperation("Garage_Customize.BackWall", [&d](const Args&) { d.BackWall(); });
  r.addField("Garage_Customize.CurrentFloor", [&d] { return std::to_string(d.CurrentFloor); });
  r.addField("Garage_Customize.CurrentWall", [&d] { return std::to_string(d.CurrentWall); });
  if (d.Floor_Text) r.addObject("Garage_Customize.Floor_Text", *d.Floor_Text);
  if (d.Wall_Text) r.addObject("Garage_Customize.Wall_Text", *d.Wall_Text);
}

}  // namespace cs
