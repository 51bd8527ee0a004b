#pragma once
// The race screen on the reference canvas: start lights, timer, drift panel with its bar and
// combo text, wall-kiss popups, the finish banner, the results panel, the pause menu, replay
// controls, gear buttons and the on-screen driving controls. Fills the race controller's and the
// scorer's widget references and binds every button.

#include <string>

#include "race/drift_score.h"
#include "race/level_manager.h"

namespace cs {
class ZVK_Camera;
class RaceHud;
}  // namespace cs

namespace cs::scenes::race {

struct RaceScreen {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* pauseMenu = nullptr;
  engine::SceneObject* replayControls = nullptr;
  RaceHud* hud = nullptr;  // takes more of the race's buttons to put away for the replay
};

// `sceneNumber` is what the restart buttons load again; `courseName` heads the start panel and
// the results.
RaceScreen buildRaceScreen(engine::Scene& scene, LevelManager& level, DriftScore& drift,
                           ZVK_Camera* chase, int sceneNumber, const std::string& courseName);

}  // namespace cs::scenes::race
