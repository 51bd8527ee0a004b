#pragma once
// A bare garage for the runner's tests: one title text and one button.

#include "platform/engine/scene.h"

namespace cs::scenes {

void buildPlaceholderGarage(engine::Scene& scene);

}  // namespace cs::scenes
