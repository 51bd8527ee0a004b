#pragma once
// The tandem battle's pieces in the race scene: the AI car (another model of the garage's
// cars, in its own colour), its live HUD line, the results line and the NEXT RUN button. Only
// when the race setup chose the tandem ("Tandem" 1 with the time attack).

namespace cs {
class LevelManager;
}
namespace cs::engine {
class Scene;
class SceneObject;
}  // namespace cs::engine

namespace cs::store {
class PreferenceStore;
}

namespace cs::scenes::race {

// The race setup chose the tandem for the coming race.
bool tandemChosen(const store::PreferenceStore& prefs);

void addTandem(engine::Scene& scene, LevelManager& level, engine::SceneObject* canvas,
               int sceneNumber);

}  // namespace cs::scenes::race
