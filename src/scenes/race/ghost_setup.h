#pragma once
// Puts the player's kept best run of the race about to start on the course as a ghost car,
// when the ghost is switched on ("GhostCar", on unless set to 0) and such a run is kept.

#include <cstddef>

namespace cs {
class LevelManager;
}
namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine
namespace cs::race {
class RunTape;
}

namespace cs::scenes::race {

inline constexpr const char* kGhostSwitchKey = "GhostCar";

// Call from the race scene builder once the race controller, its tape and the screen exist.
void addGhost(engine::Scene& scene, LevelManager& level, cs::race::RunTape& tape,
              engine::SceneObject* canvas, size_t trackCount);

}  // namespace cs::scenes::race
