// The wheel page (front and rear axle, the shared wheel catalog) and the brake page (caliper
// finishes per car).

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/menu_internal.h"
#include "profile/pref_keys.h"
#include "profile/refusal.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_internal.h"
#include "tuning/tuning_shop.h"
#include "tuning/wheel_placement.h"

namespace cs {
namespace {

// The two values WheelMode takes for an axle. They also go into the wheel keys, so changing them
// would orphan saved purchases and choices. Mode 0 selects neither axle.
constexpr int kFront = 1;
constexpr int kRear = 2;

// One browse step over an axle's sets: the selected set alone shown, ownership read from the
// shared key (absent: not owned), its buttons, name and price.
template <class Set>
void browseAxle(tuning::ShopContext& c, std::vector<Set>& sets, int& index, int Num, int axle,
                SceneObject* Set::*setObject) {
  // Without this return, an empty catalog would get index 0 from stepIndex and the access below
  // would run past the end.
  if (sets.empty()) return;
  // The index is a reference into the car, so a browse step changes what the car previews but
  // stores nothing. With three sets, stepping -1 from 0 gives 2, and +1 from 2 gives 0.
  index = tuning::stepIndex(index, Num, int(sets.size()));
  for (size_t i = 0; i < sets.size(); ++i) stage::show(sets[i].*setObject, int(i) == index);
  Set& set = sets[size_t(index)];
  // The key takes the axle and the wheel id but no garage slot, so a set bought for one car is
  // owned on the others too.
  set.Bought = c.store.getInt(keys::boughtWheel(axle, set.WheelID)) != 0;
  const Customization_GUI& g = c.menu.menuGUI.CustomizationMenu;
  stage::show(g.WheelBuyButton, !set.Bought);
  stage::show(g.WheelSelectButton, set.Bought);
  // The fitted choice, unlike ownership, is kept per garage slot. The set already fitted has
  // nothing left to select, so its button is hidden again.
  if (c.store.getInt(keys::currentWheels(axle, c.N)) == index) {
    stage::show(g.WheelSelectButton, false);
  }
  stage::setText(c.menu.menuGUI.WheelName, set.name);
  stage::setText(c.menu.menuGUI.WheelPrice, tuning::dollars(set.Price));
}

// Buying also fits: the set becomes the stored choice of this car's slot and is marked as owned. A
// refusal returns before anything is stored or paid.
template <class Set>
void buyAxleSet(tuning::ShopContext& c, std::vector<Set>& sets, int index, int axle) {
  if (!tuning::inList(index, int(sets.size()), "wheel set")) return;
  Set& set = sets[size_t(index)];
  // Ownership is tested first, so an owned set gets the "already owned" panel even when the
  // balance is also too small. Passing this test means the wallet covers the price that pay takes
  // below.
  if (set.Bought || !c.menu.wallet.canPay(set.Price)) {
    if (set.Bought)
      tuning::refusePurchase(c.menu, refusal::kOwnedAlready);
    else
      tuning::refuseCoins(c.menu, set.Price);
    return;
  }
  c.store.setInt(keys::currentWheels(axle, c.N), index);
  set.Bought = true;
  tuning::pay(c.menu, set.Price);
  const Customization_GUI& g = c.menu.menuGUI.CustomizationMenu;
  stage::show(g.WheelBuyButton, false);
  stage::show(g.WheelSelectButton, false);
  c.store.setInt(keys::boughtWheel(axle, set.WheelID), 1);
}

// Rereads ownership from the store, so SetWheel can keep a merely previewed set from becoming the
// stored choice. A bad index or an unbought set is logged and gives false.
template <class Set>
bool ownsAxleSet(tuning::ShopContext& c, std::vector<Set>& sets, int index, int axle) {
  if (!tuning::inList(index, int(sets.size()), "wheel set")) return false;
  Set& set = sets[size_t(index)];
  set.Bought = c.store.getInt(keys::boughtWheel(axle, set.WheelID)) != 0;
  if (!set.Bought) log::warn("Tuning: wheel set ", index, " is not bought; not fitted");
  return set.Bought;
}

// Null for a negative index, one past the end, or any index into an empty list. The pointer refers
// into the car's own vector, so it must not be held across a resize.
VehicleSetting::BrakeSets* brakeAt(VehicleSetting& car, int index) {
  if (index < 0 || index >= int(car.Brake_Sets.size())) return nullptr;
  return &car.Brake_Sets[size_t(index)];
}

// Brake ownership is keyed by garage slot as well as brake id, so each car buys its own. An absent
// key clears the held flag.
void refreshBrakeBought(tuning::ShopContext& c, VehicleSetting::BrakeSets& set) {
  set.Bought = c.store.getInt(keys::boughtBrake(c.N, set.BrakeID)) != 0;
}

}  // namespace

void TuningShop::PlaceWheels() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  // The order matters: anchoring sets the whole position, flange then overrides the local x, and
  // the calipers come last because they are placed from the wheels' final x and z.
  tuning::anchorWheels(menu_, c->car);
  tuning::camberWheels(*c);
  tuning::flangeWheels(menu_, c->car);
  tuning::placeCalipers(menu_, c->car);
}

void TuningShop::NextWheel(int Num) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  if (menu_.WheelMode == kFront) {
    browseAxle(*c, menu_.Wheel_Sets, c->car.FrontCurrentWH, Num, kFront,
               &WheelSetsFront::FrontWheelSet);
  } else if (menu_.WheelMode == kRear) {
    browseAxle(*c, menu_.Wheel_Sets1, c->car.RearCurrentWH, Num, kRear,
               &WheelSetsRear::RearWheelSet);
  }
  // The set just shown has to be put on this car's anchors with its camber and flange. This runs
  // in mode 0 too, where no set changes.
  PlaceWheels();
}

void TuningShop::BuyNewWheel() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  if (menu_.WheelMode == kFront) buyAxleSet(*c, menu_.Wheel_Sets, c->car.FrontCurrentWH, kFront);
  if (menu_.WheelMode == kRear) buyAxleSet(*c, menu_.Wheel_Sets1, c->car.RearCurrentWH, kRear);
}

void TuningShop::SetWheel() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  if (menu_.WheelMode == kFront &&
      ownsAxleSet(*c, menu_.Wheel_Sets, c->car.FrontCurrentWH, kFront)) {
    c->store.setInt(keys::currentWheels(kFront, c->N), c->car.FrontCurrentWH);
  }
  if (menu_.WheelMode == kRear && ownsAxleSet(*c, menu_.Wheel_Sets1, c->car.RearCurrentWH, kRear)) {
    c->store.setInt(keys::currentWheels(kRear, c->N), c->car.RearCurrentWH);
  }
  stage::show(menu_.menuGUI.CustomizationMenu.WheelSelectButton, false);
}

// Modes 1 and 2 only refresh the name label for that axle. Mode 0 carries the rear choice to the
// front by wrapping it: rear index 5 with four front sets becomes 1.
void TuningShop::SwitchWheelMode(int ModeNum) {
  menu_.WheelMode = ModeNum;
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  if (ModeNum == kFront) {
    if (auto* set = tuning::frontSet(menu_, c->car))
      stage::setText(menu_.menuGUI.WheelName, set->name);
  } else if (ModeNum == kRear) {
    if (auto* set = tuning::rearSet(menu_, c->car))
      stage::setText(menu_.menuGUI.WheelName, set->name);
  } else if (ModeNum == 0) {
    // The rear index copied into the front catalog, which may be shorter.
    c->car.FrontCurrentWH =
        tuning::stepIndex(c->car.RearCurrentWH, 0, int(menu_.Wheel_Sets.size()));
  }
}

void TuningShop::CheckBuyOrNoutBuyWheel(SceneObject* Btn) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  VehicleSetting& car = c->car;
  // The previewed sets are looked up through the car's current indices, so they must be hidden
  // before those indices are overwritten; afterwards the lookup would miss them and they would
  // stay visible.
  if (auto* f = tuning::frontSet(menu_, car)) stage::show(f->FrontWheelSet, false);
  if (auto* r = tuning::rearSet(menu_, car)) stage::show(r->RearWheelSet, false);
  car.FrontCurrentWH = checkedIndex(c->store.getInt(keys::currentWheels(kFront, c->N)),
                                    int(menu_.Wheel_Sets.size()), "front wheel set");
  car.RearCurrentWH = checkedIndex(c->store.getInt(keys::currentWheels(kRear, c->N)),
                                   int(menu_.Wheel_Sets1.size()), "rear wheel set");
  // The same lookups now resolve to the stored sets. If the preview was the fitted set, it is
  // simply shown again.
  if (auto* f = tuning::frontSet(menu_, car)) stage::show(f->FrontWheelSet, true);
  if (auto* r = tuning::rearSet(menu_, car)) stage::show(r->RearWheelSet, true);
  stage::show(Btn, false);
  stage::show(menu_.menuGUI.CustomizationMenu.WheelSelectButton, false);
  // The restored wheels keep the place they last had; only the calipers follow them.
  tuning::placeCalipers(menu_, car);
}

void TuningShop::BrakeMenu() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto* set = brakeAt(c->car, c->car.CurrentTunNum[kBrakeSlot]);
  if (!set) return;
  std::string key = keys::boughtBrake(c->N, set->BrakeID);
  // Without a stored key, Bought keeps the value it already holds.
  if (c->store.hasKey(key)) set->Bought = c->store.getInt(key) != 0;
}

void TuningShop::SetBrake(int BrakeNum) {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  auto* set = brakeAt(c->car, BrakeNum);
  if (!set) {
    // Called only for its log line; the index is already known to be bad.
    tuning::inList(BrakeNum, int(c->car.Brake_Sets.size()), "brake set");
    return;
  }
  // This is a preview held in the car. BuyNewBrake or SelectBrake stores it, and
  // CheckBuyOrNoutBuyBrake puts the stored choice back.
  c->car.CurrentTunNum[kBrakeSlot] = BrakeNum;
  stage::setMainTexture(menu_.Brake_Material.get(), set->_Brake_Texture);
  stage::setText(menu_.menuGUI.BrakeName, set->name);
  refreshBrakeBought(*c, *set);
  const Customization_GUI& g = menu_.menuGUI.CustomizationMenu;
  stage::show(g.BrakeBuyButton, !set->Bought);
  stage::show(g.BrakeSelectButton, set->Bought);
  if (c->store.getInt(keys::currentsTunInts(kBrakeSlot, c->N)) == BrakeNum) {
    stage::show(g.BrakeSelectButton, false);
  }
  stage::setText(menu_.menuGUI.BrakePrice, tuning::dollars(set->Price));
}

void TuningShop::BuyNewBrake() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  const int index = c->car.CurrentTunNum[kBrakeSlot];
  auto* set = brakeAt(c->car, index);
  if (!set) return;
  // Bought was refreshed by SetBrake when this set was previewed. A set priced 500 against 300
  // coins goes to refuseCoins, with nothing stored.
  if (set->Bought || !menu_.wallet.canPay(set->Price)) {
    if (set->Bought)
      tuning::refusePurchase(menu_, refusal::kOwnedAlready);
    else
      tuning::refuseCoins(menu_, set->Price);
    return;
  }
  c->store.setInt(keys::currentsTunInts(kBrakeSlot, c->N), index);
  set->Bought = true;
  tuning::pay(menu_, set->Price);
  stage::show(menu_.menuGUI.CustomizationMenu.BrakeBuyButton, false);
  stage::show(menu_.menuGUI.CustomizationMenu.BrakeSelectButton, false);
  c->store.setInt(keys::boughtBrake(c->N, set->BrakeID), 1);
}

void TuningShop::SelectBrake() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  const int index = c->car.CurrentTunNum[kBrakeSlot];
  auto* set = brakeAt(c->car, index);
  if (!set) return;
  // Ownership is reread before the choice is stored, so an unbought preview is logged and the
  // earlier choice stays.
  refreshBrakeBought(*c, *set);
  if (!set->Bought) {
    log::warn("Tuning: brake set ", index, " is not bought; not fitted");
    return;
  }
  c->store.setInt(keys::currentsTunInts(kBrakeSlot, c->N), index);
  stage::show(menu_.menuGUI.CustomizationMenu.BrakeSelectButton, false);
}

void TuningShop::CheckBuyOrNoutBuyBrake() {
  auto c = tuning::shopOf(menu_);
  if (!c) return;
  int& index = c->car.CurrentTunNum[kBrakeSlot];
  // With no stored choice, the index the car already holds is the default.
  int stored = c->store.getInt(keys::currentsTunInts(kBrakeSlot, c->N), index);
  // A stored index outside the list falls back to the first set: 7 with four sets becomes 0. With
  // an empty list even 0 finds nothing, hence the null check below.
  if (!brakeAt(c->car, stored)) stored = 0;
  index = stored;
  auto* set = brakeAt(c->car, index);
  // Both buttons are hidden before that check, so they disappear even on a car without brake sets.
  stage::show(menu_.menuGUI.CustomizationMenu.BrakeBuyButton, false);
  stage::show(menu_.menuGUI.CustomizationMenu.BrakeSelectButton, false);
  if (!set) return;
  stage::setMainTexture(menu_.Brake_Material.get(), set->_Brake_Texture);
  stage::setText(menu_.menuGUI.BrakeName, set->name);
}

}  // namespace cs
