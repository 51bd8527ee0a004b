#pragma once
// What the pointer does to the widgets: presses buttons and toggles, drags sliders, focuses
// input fields and types into them. It reads the engine's input (mouse, first touch, typed
// text), so a test that writes the input clicks exactly as a player does.

#include <string>

#include "frontend/ui_layout.h"
#include "platform/core/math.h"

namespace cs::engine {
class Input;
class Scene;
class SceneObject;
class InputField;
}  // namespace cs::engine

namespace cs::frontend {

class UiInteraction {
 public:
  // Runs one frame of pointer and keyboard work against this frame's layout. Returns how many
  // widgets were clicked (for the click sound).
  int update(engine::Scene& scene, engine::Input& input, const UiLayout& layout, int windowHeight,
             double time);

  // For drawing.
  const engine::SceneObject* hovered() const { return hovered_; }
  const engine::SceneObject* pressed() const { return pressed_; }
  const engine::InputField* focused() const { return focused_; }
  const std::string& editText() const { return edit_; }
  bool caretVisible() const { return caretOn_; }
  // Whether the pointer is over a widget that takes it (the game's cameras may ignore drags).
  bool pointerOverUi() const { return overUi_; }

 private:
  // The widget that takes the pointer at p: the topmost drawn node under it, then the nearest
  // object up its parents that can be pressed, dragged or typed into.
  engine::SceneObject* hit(const UiLayout& layout, Vec2 p, bool& blocked) const;
  void endEdit(bool keep);
  void dragSlider(const UiLayout& layout, Vec2 p);

  engine::Scene* scene_ = nullptr;
  engine::SceneObject* hovered_ = nullptr;
  engine::SceneObject* pressed_ = nullptr;
  engine::InputField* focused_ = nullptr;
  std::string edit_;
  std::string beforeEdit_;  // the field's text when it took the focus: Escape puts it back
  bool caretOn_ = false;
  bool wasDown_ = false;
  bool overUi_ = false;
};

}  // namespace cs::frontend
