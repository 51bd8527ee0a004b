// The runner's test garage: one title text and one button, reachable by the automation mode.

#include <memory>
#include <string>

#include "placeholder_garage.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "scenes/scene_catalog.h"

namespace cs::scenes {

namespace {
struct PlaceholderState {
  int presses = 0;
};
}  // namespace

// Builds the canvas, title and button, then registers them by name. The press handler and SetTitle
// write the same title text, so whichever ran last shows.
void buildPlaceholderGarage(engine::Scene& scene) {
  using namespace engine;
  // Shared by the press handler and the presses field, which both outlive this call. Each build
  // makes a new one, so a rebuilt garage counts from zero.
  auto state = std::make_shared<PlaceholderState>();

  SceneObject& canvas = scene.create("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<UiRect>().stretch();

  SceneObject& title = scene.create("Title", &canvas);
  title.addComponent<UiRect>().place({0.5f, 0.3f}, {0, 0}, {1200, 120});
  Text& text = title.addComponent<Text>("Countersteer");
  text.fontSize = 72;

  SceneObject& buttonObject = scene.create("StartButton", &canvas);
  buttonObject.addComponent<UiRect>().place({0.5f, 0.6f}, {0, 0}, {420, 110});
  buttonObject.addComponent<Image>().color = Color{0.15f, 0.45f, 0.85f, 1};
  Button& button = buttonObject.addComponent<Button>();
  SceneObject& label = scene.create("Label", &buttonObject);
  // Stretched over its parent button, so the label needs no size of its own.
  label.addComponent<UiRect>().stretch();
  label.addComponent<Text>("Start");

  // Holds the title's Text by reference, so that component has to live as long as the button can
  // be pressed. The first press shows "Pressed 1".
  button.addBinding("Placeholder.Press", [state, &text] {
    ++state->presses;
    text.text = "Pressed " + std::to_string(state->presses);
  });

  Registry& reg = scene.registry();
  reg.addObject("Placeholder.Title", title);
  reg.addObject("Placeholder.StartButton", buttonObject);
  reg.addField("Placeholder.presses", [state] { return std::to_string(state->presses); });
  // Changes the text only; the press count stays, and the next press overwrites the title.
  reg.addOperation("Placeholder.SetTitle",
                   [&text](const Args& args) { text.text = args.textAt(0); });
  reg.addOperation("Placeholder.Reload",
                   [&scene](const Args&) { scene.engine().loadScene(kGarageScene); });
}

}  // namespace cs::scenes
