/*
 * Finds the shop component on the menu's object, adding one if there is none.
 */
#include "tuning/tuning_shop.h"

#include "platform/engine/scene_object.h"
#include "profile/menu.h"

namespace cs {

TuningShop& tuningShopOf(Menu& menu) {
  if (TuningShop* shop = menu.object().getComponent<TuningShop>()) return *shop;
  return menu.object().addComponent<TuningShop>(menu);
}

}  // namespace cs
