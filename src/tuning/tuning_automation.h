#pragma once
// Automation names of the tuning shop: "Menu.<operation>" for every page operation, and read-outs
// of the selected car's tuning ("Menu.tuning.*").

#include "platform/engine/registry.h"

namespace cs {

class TuningShop;

void registerTuningAutomation(TuningShop& shop, engine::Registry& registry);

}  // namespace cs
