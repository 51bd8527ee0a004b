#pragma once
// The three engine upgrades as one table: price, level and value fields, the step per level,
// the stat bar and the keys.

#include <string>

#include "profile/catalog.h"

namespace cs {
class Menu;
}

namespace cs::tuning {

inline constexpr float kMaxUpgradeLevel = 5;
inline constexpr float kStatBarStep = 75;

struct EngineUpgrade {
  int price;
  float VehicleSetting::*level;
  float VehicleSetting::*value;
  float step;
  SceneObject* Menu::*statBar;
  std::string (*levelKey)(int n);
  std::string (*valueKey)(int n);
};

const EngineUpgrade& rpmUpgrade();
const EngineUpgrade& torqueUpgrade();
const EngineUpgrade& manualUpgrade();

// One paid step; silent (no panel) with too few coins or a full level.
void upgrade(Menu& menu, const EngineUpgrade& u);

}  // namespace cs::tuning
