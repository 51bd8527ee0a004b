/*
 * Decides what the player can use, where widgets lie and how their input reaches the game's rules.
 * Every player action first passes usable(), which needs the widget to be visible, interactable
 * and under the top modal if one shows. An accepted action updates the widget's state and then
 * runs its bindings, over a copy of the list so that a binding may change the list. Layout is
 * worked out on demand by climbing to the nearest parent with a UiRect.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace cs::engine {

namespace {
// Shared by all scenes. It is raised before use, so the first modal shown gets 1 and 0 means never
// shown.
uint64_t modalsShown = 0;

bool under(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}
}  // namespace

void Modal::onEnable() {
  shownOrder_ = ++modalsShown;
}

void Modal::onDisable() {
  // Hidden with the panel that raised it: it must not come back when that panel opens again.
  SceneObject* parent = object().parent();
  // Still active itself under an inactive parent means an ancestor was hidden. The cached
  // hierarchy flag is already false by then, so this setActive clears the object's own flag
  // without a second round of hooks.
  if (object().activeSelf() && parent && !parent->activeInHierarchy()) object().setActive(false);
}

Modal* topModal(const Scene& scene) {
  Modal* top = nullptr;
  for (Modal* m : scene.componentsOfType<Modal>()) {
    if (m->isActiveAndEnabled() && (!top || m->shownOrder() > top->shownOrder())) top = m;
  }
  return top;
}

bool reachable(const SceneObject& o) {
  const Modal* top = topModal(o.scene());
  return !top || under(o, top->object());
}

bool pressBack(Scene& scene) {
  Modal* top = topModal(scene);
  if (!top || !top->back) return false;
  auto* b = top->back->getComponent<Button>();
  // The click goes through the usual checks, so a back button that is hidden or outside the top
  // modal gives false.
  return b && b->click();
}

void UiRect::place(Vec2 anchor, Vec2 offset, Vec2 sz) {
  anchorMin = anchorMax = pivot = anchor;
  position = offset;
  size = sz;
}

void UiRect::stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  position = {};
  // With full anchors the size is added to the parent's: a margin of 20 in a parent 400 wide gives
  // 400 - 40 = 360, centred, so 20 is left on each side.
  size = {-2 * margin, -2 * margin};
}

Rect UiRect::canvasRect() const {
  Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (auto* r = p->getComponent<UiRect>()) {
      // The parent's own call climbs further, so the walk stops at the first UiRect found. With
      // none, the whole canvas is the parent.
      parent = r->canvasRect();
      break;
    }
  }
  return placeIn(parent);
}

// Example across x: parent at 0 and 400 wide, anchors and pivot 0.5, position 10, size 100. Both
// anchors fall at 200, the width is 100, the pivot lands at 210 and the left edge at 160.
Rect UiRect::placeIn(const Rect& parent) const {
  float ax0 = parent.x + parent.width * anchorMin.x;
  float ay0 = parent.y + parent.height * anchorMin.y;
  float ax1 = parent.x + parent.width * anchorMax.x;
  float ay1 = parent.y + parent.height * anchorMax.y;
  float w = (ax1 - ax0) + size.x;
  float h = (ay1 - ay0) + size.y;
  // The pivot sits at the anchor area's pivot point, moved by `position`.
  float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

bool Widget::usable() const {
  return interactable && visible() && reachable(object());
}

bool Widget::pressAsPlayer() {
  if (!canPress()) return false;
  onPress();
  return true;
}

UiRect* Widget::rect() const {
  return object().getComponent<UiRect>();
}

void Button::addBinding(std::string name, std::function<void()> fn) {
  bindings_.push_back({std::move(name), std::move(fn)});
}

void Button::onPress() {
  // A binding may change the bindings (a page rebuilt); run the set as it was at the click.
  auto current = bindings_;
  for (auto& b : current) {
    if (b.fn) b.fn();
  }
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

float Slider::constrain(float v) const {
  // std::clamp needs its bounds in order, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

bool Slider::setValueAsPlayer(float v) {
  if (!usable()) return false;
  float next = constrain(v);
  // Compared after constraining: with whole numbers, a drag from 3 to 3.2 is accepted but runs no
  // bindings.
  if (next == value_) return true;
  value_ = next;
  auto current = bindings_;
  for (auto& b : current) {
    if (b.fn) b.fn(value_);
  }
  return true;
}

void Slider::addBinding(std::string name, std::function<void(float)> fn) {
  bindings_.push_back({std::move(name), std::move(fn)});
}

bool Toggle::setIsOnAsPlayer(bool on) {
  if (!usable()) return false;
  if (on == isOn_) return true;
  isOn_ = on;
  auto current = bindings_;
  for (auto& b : current) {
    if (b.fn) b.fn(isOn_);
  }
  return true;
}

void Toggle::onPress() {
  setIsOnAsPlayer(!isOn_);
}

void Toggle::addBinding(std::string name, std::function<void(bool)> fn) {
  bindings_.push_back({std::move(name), std::move(fn)});
}

std::string InputField::limited(std::string_view t) const {
  if (characterLimit <= 0) return std::string(t);
  // The limit counts characters, not bytes: never cut a UTF-8 sequence in half.
  size_t count = 0;
  size_t i = 0;
  while (i < t.size()) {
    auto c = static_cast<unsigned char>(t[i]);
    // The lead byte's high bits give the sequence length; any other byte counts as one character.
    // With a limit of 2, "aéb" stops after three bytes and yields "aé".
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 1;
    if (count == static_cast<size_t>(characterLimit)) break;
    // A sequence cut short at the end of the text must not push the index past it.
    i = std::min(i + len, t.size());
    ++count;
  }
  return std::string(t.substr(0, i));
}

void InputField::setText(std::string_view t) {
  text_ = limited(t);
}

bool InputField::typeAsPlayer(std::string_view t) {
  if (!usable()) return false;
  // Limited before comparing, so typing past a full field changes nothing and stays silent.
  std::string next = limited(t);
  bool changed = next != text_;
  text_ = std::move(next);
  if (changed) {
    auto current = change_;
    for (auto& b : current) {
      if (b.fn) b.fn(text_);
    }
  }
  return true;
}

bool InputField::setTextAsPlayer(std::string_view t) {
  if (!typeAsPlayer(t)) return false;
  // These run even when the text did not change, since leaving the field is the event.
  auto ends = endEdit_;
  for (auto& b : ends) {
    if (b.fn) b.fn(text_);
  }
  return true;
}

void InputField::addChangeBinding(std::string name, std::function<void(const std::string&)> fn) {
  change_.push_back({std::move(name), std::move(fn)});
}

void InputField::addEndEditBinding(std::string name, std::function<void(const std::string&)> fn) {
  endEdit_.push_back({std::move(name), std::move(fn)});
}

std::string InputField::displayText() const {
  if (!password) return text_;
  size_t chars = 0;
  for (char c : text_) {
    // UTF-8 continuation bytes are skipped, so each character gives one asterisk however many
    // bytes it takes.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  }
  return std::string(chars, '*');
}

}  // namespace cs::engine
