/*
 * Gathers the menu, store, car and slot a shop operation needs, and passes payments to the wallet
 * and refusals to the panel.
 */
#include "tuning/shop_context.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "profile/menu.h"
#include "profile/refusal.h"
#include "profile/stage.h"

namespace cs::tuning {

std::optional<ShopContext> shopOf(Menu& menu) {
  VehicleSetting* car = menu.selectedCar();
  if (!car) return std::nullopt;
  // The context only refers to the menu, store and car, so it must not outlive them.
  return ShopContext{menu, menu.scene().engine().store(), *car, menu.selectedSlot()};
}

bool pay(Menu& menu, int price) {
  return menu.wallet.spendCoins(price);
}

void refusePurchase(Menu& menu, const std::string& why) {
  refusal::show(menu.menuGUI, why);
}

void refuseCoins(Menu& menu, long long price) {
  refusePurchase(menu, refusal::tooFewCoins(price, menu.wallet.coins()));
}

}  // namespace cs::tuning
