// The engine upgrades: revolutions, torque and the gear-shifting threshold, five levels each.

#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "platform/store/preference_store.h"
#include "profile/menu.h"
#include "profile/pref_keys.h"
#include "profile/stage.h"
#include "tuning/engine_upgrades.h"
#include "tuning/shop_context.h"
#include "tuning/tuning_shop.h"

namespace cs::tuning {

const EngineUpgrade& rpmUpgrade() {
  // Built once on first use, so the returned reference stays valid. From level 0, five steps cost
  // 10000 coins and add 2500 to rpm.
  static const EngineUpgrade u{2000,
                               &VehicleSetting::RPMlevel,
                               &VehicleSetting::rpm,
                               500,
                               &Menu::OneStat,
                               keys::rpmLevel,
                               keys::rpm};
  return u;
}

const EngineUpgrade& torqueUpgrade() {
  // Five steps from level 0 cost 17500 coins and add 1500 to the torque.
  static const EngineUpgrade u{3500,
                               &VehicleSetting::TorqueLevel,
                               &VehicleSetting::enginetorque,
                               300,
                               &Menu::TwoStat,
                               keys::torqueLevel,
                               keys::engineTorque};
  return u;
}

const EngineUpgrade& manualUpgrade() {
  // The step is negative: each level lowers the threshold by 0.07, or 0.35 over five levels.
  static const EngineUpgrade u{5000,
                               &VehicleSetting::ManualLevel,
                               &VehicleSetting::manualthreesold,
                               -0.07f,
                               &Menu::ThreeStat,
                               keys::manualLevel,
                               keys::manualThreesold};
  return u;
}

// Both checks come before the first change, so a refused step leaves car, store and coins
// untouched.
void upgrade(Menu& menu, const EngineUpgrade& u) {
  auto c = shopOf(menu);
  if (!c) return;
  VehicleSetting& car = c->car;
  if (!menu.wallet.canPay(u.price)) return;
  // The level before the step is tested: 4 may still rise to 5, and 5 is refused.
  if (car.*u.level >= kMaxUpgradeLevel) return;
  car.*u.value += u.step;
  car.*u.level += 1;
  // Level and value are stored as totals, not as steps to add again.
  c->store.setFloat(u.levelKey(c->N), car.*u.level);
  c->store.setFloat(u.valueKey(c->N), car.*u.value);
  if (SceneObject* bar = menu.*u.statBar) {
    if (auto* rect = bar->getComponent<engine::UiRect>()) {
      // The bar grows from its present width, so that width must already match the old level: 150
      // becomes 225. A missing bar or rectangle does not stop the upgrade.
      stage::setRectSize(bar, Vec2(rect->size.x + kStatBarStep, 100));
    }
  }
  pay(menu, u.price);
}

}  // namespace cs::tuning

namespace cs {

void TuningShop::Engine_Upgrade_Rpm() {
  tuning::upgrade(menu_, tuning::rpmUpgrade());
}
void TuningShop::Engine_Upgrade_Torque() {
  tuning::upgrade(menu_, tuning::torqueUpgrade());
}
void TuningShop::Engine_Upgrade_Manual() {
  tuning::upgrade(menu_, tuning::manualUpgrade());
}

}  // namespace cs
