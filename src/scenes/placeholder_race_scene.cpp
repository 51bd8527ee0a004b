/*
 * Lays out a full-screen canvas with a title, the level number and a button that loads the garage.
 * The canvas comes first because the other objects are created under it. The title and the button
 * are also registered by name, so code holding the registry can find them.
 */
#include "scenes/placeholder_race_scene.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {

void buildPlaceholderRace(engine::Scene& scene) {
  using namespace engine;
  SceneObject& canvas = scene.create("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<UiRect>().stretch();

  SceneObject& title = scene.create("Title", &canvas);
  title.addComponent<UiRect>().place({0.5f, 0.35f}, {0, 0}, {1200, 140});
  Text& text = title.addComponent<Text>("Race");
  text.fontSize = 96;
  text.bold = true;
  SceneObject& level = scene.create("Level", &canvas);
  level.addComponent<UiRect>().place({0.5f, 0.45f}, {0, 0}, {800, 70});
  level.addComponent<Text>("Level " + std::to_string(scene.number())).fontSize = 40;

  SceneObject& back = scene.create("Back", &canvas);
  back.addComponent<UiRect>().place({0.5f, 0.62f}, {0, 0}, {480, 120});
  back.addComponent<RectPanel>().color = Color{1.0f, 0.52f, 0.08f, 1};
  Button& button = back.addComponent<Button>();
  SceneObject& label = scene.create("Label", &back);
  label.addComponent<UiRect>().stretch();
  label.addComponent<Text>("Back to garage").fontSize = 40;
  // The callback holds the scene by reference and asks for its engine on the click, so the scene
  // must still exist then.
  button.addBinding("load the garage", [&scene] { scene.engine().loadScene(kGarageScene); });

  scene.registry().addObject("placeholder.title", title);
  scene.registry().addObject("placeholder.back", back);
}

}  // namespace cs::scenes
