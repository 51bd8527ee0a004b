#pragma once
// What the race screen gets on top of the race controller's own widgets: the camera drone with
// its sticks, the mini-map, the replay speed controls' script, Escape for the pause button, and
// the automation names of these scripts ("Replay_Script.Vpered", "MiniMap.miniMapCamera", ...).

namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs {

class LevelManager;
class ZVK_Camera;

// `canvas` is the race canvas, `replayControls` the box of the replay buttons on the results
// panel; either may be null.
void buildRaceScreenExtras(engine::Scene& scene, LevelManager& level, ZVK_Camera* chase,
                           engine::SceneObject* canvas, engine::SceneObject* replayControls);

}  // namespace cs
