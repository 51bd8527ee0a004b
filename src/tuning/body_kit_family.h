#pragma once
// One body-kit family seen the same way for all seven: the car's option list, the slot of
// CurrentTunNum it fills, its keys, texts and buttons. The pages' browse, buy, leave and fit steps
// are written once here; the tuning shop's operations say how each family differs.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "profile/catalog.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/refusal.h"
#include "profile/stage.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_internal.h"

namespace cs::tuning {

template <class Option>
struct BodyKitFamily {
  const char* what;  // for the log
  int slot;
  std::vector<Option>& options;
  SceneObject* Option::*object;
  std::function<std::string(const Option&)> boughtKey;
  SceneObject* nameText;  // null: the family shows no name
  SceneObject* priceText;
  SceneObject* buyButton;
  SceneObject* selectButton;
};

template <class Option>
const std::string* optionName(const Option& o) {
  if constexpr (requires { o.name; }) {
    return &o.name;
  } else {
    return nullptr;
  }
}

template <class Option>
void showName(const BodyKitFamily<Option>& f, const Option& o) {
  if (const std::string* name = optionName(o)) stage::setText(f.nameText, *name);
}

// The selected option, or null for an empty family (a car without headlights).
template <class Option>
Option* selected(ShopContext& c, const BodyKitFamily<Option>& f) {
  if (f.options.empty()) return nullptr;
  int& index = c.car.CurrentTunNum[size_t(f.slot)];
  if (index < 0 || index >= int(f.options.size())) index = 0;
  return &f.options[size_t(index)];
}

// The bought flag from this slot's key when one is stored; otherwise it keeps its value.
template <class Option>
void refreshBought(ShopContext& c, const BodyKitFamily<Option>& f, Option& o) {
  std::string key = f.boughtKey(o);
  if (c.store.hasKey(key)) o.Bought = c.store.getInt(key) != 0;
}

// The fitted index as stored for the slot, `fallback` when none is stored.
template <class Option>
int storedIndex(ShopContext& c, const BodyKitFamily<Option>& f, int fallback) {
  int value = c.store.getInt(keys::currentsTunInts(f.slot, c.N), fallback);
  if (value < 0 || value >= int(f.options.size())) {
    log::warn("Tuning: stored ", f.what, " ", value, " is not in the list; reading 0");
    return 0;
  }
  return value;
}

inline void hideAll(std::initializer_list<SceneObject*> objects) {
  for (SceneObject* o : objects) stage::show(o, false);
}

// Browse: one arrow step, the selected option alone on the car, its buttons, name and price.
// With `hideSelectWhenFitted` the select button stays hidden on the option already fitted.
template <class Option>
Option* browse(ShopContext& c, const BodyKitFamily<Option>& f, int Num, bool hideSelectWhenFitted) {
  if (f.options.empty()) return nullptr;
  int& index = c.car.CurrentTunNum[size_t(f.slot)];
  index = stepIndex(index, Num, int(f.options.size()));
  for (size_t i = 0; i < f.options.size(); ++i) {
    stage::show(f.options[i].*f.object, int(i) == index);
  }
  Option& o = f.options[size_t(index)];
  refreshBought(c, f, o);
  stage::show(f.buyButton, !o.Bought);
  stage::show(f.selectButton, o.Bought);
  if (hideSelectWhenFitted && c.store.getInt(keys::currentsTunInts(f.slot, c.N)) == index) {
    stage::show(f.selectButton, false);
  }
  showName(f, o);
  stage::setText(f.priceText, dollars(o.Price));
  return &o;
}

// Buy: coins for the selected option, which is fitted at once. Too few coins or an option
// already owned shows the donate panel and changes nothing.
template <class Option>
bool buy(ShopContext& c, const BodyKitFamily<Option>& f, std::initializer_list<SceneObject*> hide,
         bool storeCoins = false) {
  Option* o = selected(c, f);
  if (!o) return false;
  if (o->Bought || !c.menu.wallet.canPay(o->Price)) {
    if (o->Bought)
      refusePurchase(c.menu, refusal::kOwnedAlready);
    else
      refuseCoins(c.menu, o->Price);
    return false;
  }
  const int index = c.car.CurrentTunNum[size_t(f.slot)];
  c.store.setInt(keys::currentsTunInts(f.slot, c.N), index);
  o->Bought = true;
  pay(c.menu, o->Price);
  if (storeCoins) c.store.setInt(keys::CoinsSaves, c.menu.wallet.coins());
  hideAll(hide);
  c.store.setInt(f.boughtKey(*o), 1);
  return true;
}

// Leave: the preview off, the fitted option (stored index, `fallback` when none) back on.
template <class Option>
Option* leave(ShopContext& c, const BodyKitFamily<Option>& f, int fallback,
              std::initializer_list<SceneObject*> hide) {
  Option* previewed = selected(c, f);
  if (!previewed) return nullptr;
  stage::show(previewed->*f.object, false);
  int& index = c.car.CurrentTunNum[size_t(f.slot)];
  index = storedIndex(c, f, fallback);
  Option& fitted = f.options[size_t(index)];
  stage::show(fitted.*f.object, true);
  showName(f, fitted);
  hideAll(hide);
  return &fitted;
}

// Fit: stores the selected option as fitted, only when it is owned.
template <class Option>
Option* fit(ShopContext& c, const BodyKitFamily<Option>& f,
            std::initializer_list<SceneObject*> hide) {
  Option* o = selected(c, f);
  if (!o) return nullptr;
  refreshBought(c, f, *o);
  if (!o->Bought) {
    log::warn("Tuning: ", f.what, " ", c.car.CurrentTunNum[size_t(f.slot)],
              " is not bought; not fitted");
    return nullptr;
  }
  c.store.setInt(keys::currentsTunInts(f.slot, c.N), c.car.CurrentTunNum[size_t(f.slot)]);
  hideAll(hide);
  return o;
}

}  // namespace cs::tuning
