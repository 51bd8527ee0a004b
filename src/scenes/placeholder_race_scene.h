#pragma once
// A stand-in race scene for every level until the race is built: a title and a way back.

#include "platform/engine/scene.h"

namespace cs::scenes {

void buildPlaceholderRace(engine::Scene& scene);

}  // namespace cs::scenes
