#pragma once
// UI widgets are components. Each widget's object carries a UiRect placing it on a reference
// canvas of 1920 x 1080 units (origin top-left, y down), relative to the nearest parent that has
// a UiRect. A hidden object hides its children. The game's rules set widget state; the frontend
// only draws it and reports clicks, which arrive here as the *AsPlayer calls.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/component.h"
#include "platform/engine/texture.h"

namespace cs::engine {

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

// A widget's place. The anchors are fractions of the parent's rectangle (0,0 top-left, 1,1
// bottom-right); equal anchors pin a point and `size` is the size, apart anchors stretch and
// `size` is added to the stretched size. `position` moves the pivot away from the anchor point.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;  // of the pivot, from the anchor point
  Vec2 size{100, 100};

  void setSize(Vec2 s) { size = s; }
  void setWidth(float w) { size.x = w; }
  void setHeight(float h) { size.y = h; }
  // Pins the widget: anchors and pivot at `anchor`, then the offset and size.
  void place(Vec2 anchor, Vec2 offset, Vec2 sz);
  // Fills the parent, inset by `margin` on every side.
  void stretch(float margin = 0);

  // The rectangle on the canvas after walking up the parents.
  Rect canvasRect() const;
  // This rectangle placed in `parent` by its anchors, pivot, position and size.
  Rect placeIn(const Rect& parent) const;
};

// The root of a UI tree; lower sort orders draw first.
class Canvas : public Component {
 public:
  int sortOrder = 0;
};

class Scene;

// A panel that takes the player's whole attention while it shows: only the widgets under the
// topmost shown modal can be used, and the frontend draws it over everything else. A modal
// shown inside another (a message box over the panel that raised it) is the top one until it
// closes, and it closes when that panel does.
class Modal : public Component {
 public:
  bool dim = true;              // darken what is behind it (a full-screen view does not need to)
  SceneObject* back = nullptr;  // the button that Escape or the back key presses
  // Later shown modals have higher orders.
  uint64_t shownOrder() const { return shownOrder_; }
  void onEnable() override;
  void onDisable() override;

 private:
  uint64_t shownOrder_ = 0;
};

// The topmost shown modal of the scene, or nullptr.
Modal* topModal(const Scene& scene);
// Whether the player can reach `o` now: no modal shows, or `o` is under the top one.
bool reachable(const SceneObject& o);
// Escape or the back key: presses the top modal's back button, as a click would. False when no
// modal shows or its back button cannot be pressed.
bool pressBack(Scene& scene);

// What every widget shares: can the player use it, and does it take clicks.
class Widget : public Component {
 public:
  bool interactable = true;
  // Shown (active in the hierarchy) and enabled.
  bool visible() const { return isActiveAndEnabled(); }
  // Visible, interactable and not behind an open modal panel.
  bool usable() const;
  // Whether a player could press it now: usable and pressable at all.
  bool canPress() const { return pressable() && usable(); }
  virtual bool pressable() const { return false; }
  // A click as the player makes it. False (and nothing happens) when canPress() is false.
  bool pressAsPlayer();
  UiRect* rect() const;

 protected:
  virtual void onPress() {}
};

// A callable registered under a stable name, so the automation mode and the logs can say which
// bindings a widget has.
template <typename Fn>
struct Binding {
  std::string name;
  std::function<Fn> fn;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Widget {
 public:
  Text() = default;
  explicit Text(std::string content) : text(std::move(content)) {}
  std::string text;
  Color color = Color::white();
  float fontSize = 36;  // canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
};

enum class FillMode { None, Horizontal, Vertical, Radial };

class Image : public Widget {
 public:
  Color color = Color::white();
  TextureHandle texture;  // none: a plain coloured rectangle
  FillMode fill = FillMode::None;
  float fillAmount = 1;  // 0..1 of the rectangle shown, for bars
  bool preserveAspect = false;
};

class RawImage : public Widget {
 public:
  TextureHandle texture;
  Color color = Color::white();
  Rect uvRect{0, 0, 1, 1};
  // Degrees the sampled rectangle turns about its centre, clockwise as the picture is seen (a
  // map that turns with the car).
  float uvRotation = 0;
};

// A solid rectangle (bars, panels, backgrounds); its size is its UiRect's.
class RectPanel : public Widget {
 public:
  Color color{0, 0, 0, 0.5f};
  float cornerRadius = 0;
};

class Button : public Widget {
 public:
  Color color = Color::white();  // tint of the button face
  void addBinding(std::string name, std::function<void()> fn);
  void clearBindings() { bindings_.clear(); }
  const std::vector<Binding<void()>>& bindings() const { return bindings_; }
  bool pressable() const override { return true; }
  // As a player clicks: false when hidden or not interactable.
  bool click() { return pressAsPlayer(); }
  bool outlined = false;  // drawn with a ring: the swatch or option the player picked

 protected:
  void onPress() override;

 private:
  std::vector<Binding<void()>> bindings_;
};

// A 3D object or swatch that takes clicks like a button, without a button's look.
class ClickArea : public Button {};

class Slider : public Widget {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  float value() const { return value_; }
  // Normalised 0..1 between min and max.
  float normalizedValue() const;
  // A plain set from the game's rules: clamped (and rounded for whole numbers), no bindings.
  void setValue(float v) { value_ = constrain(v); }
  // As a player drags: clamped and rounded; the change bindings run when the value changed.
  // False when the player could not use the slider.
  bool setValueAsPlayer(float v);
  void addBinding(std::string name, std::function<void(float)> fn);
  const std::vector<Binding<void(float)>>& bindings() const { return bindings_; }

 private:
  float constrain(float v) const;
  float value_ = 0;
  std::vector<Binding<void(float)>> bindings_;
};

class Toggle : public Widget {
 public:
  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { isOn_ = on; }  // no bindings
  // As a player clicks: flips and runs the change bindings.
  bool setIsOnAsPlayer(bool on);
  void addBinding(std::string name, std::function<void(bool)> fn);
  const std::vector<Binding<void(bool)>>& bindings() const { return bindings_; }
  bool pressable() const override { return true; }

 protected:
  void onPress() override;

 private:
  bool isOn_ = false;
  std::vector<Binding<void(bool)>> bindings_;
};

class InputField : public Widget {
 public:
  int characterLimit = 0;  // 0: no limit
  bool password = false;   // drawn as asterisks
  std::string placeholder;

  const std::string& text() const { return text_; }
  // A plain set: no bindings (the limit still applies).
  void setText(std::string_view t);
  // As a player types and leaves the field: the limit applies, then the change bindings, then
  // the end-edit bindings run.
  bool setTextAsPlayer(std::string_view t);
  // One keystroke of a player still in the field: the limit and the change bindings, so rules
  // shown beside the field follow the typing; the end-edit bindings wait for the field's leaving.
  bool typeAsPlayer(std::string_view t);
  void addChangeBinding(std::string name, std::function<void(const std::string&)> fn);
  void addEndEditBinding(std::string name, std::function<void(const std::string&)> fn);
  // What is drawn: the text, or asterisks for a password.
  std::string displayText() const;

 private:
  std::string limited(std::string_view t) const;
  std::string text_;
  std::vector<Binding<void(const std::string&)>> change_;
  std::vector<Binding<void(const std::string&)>> endEdit_;
};

}  // namespace cs::engine
