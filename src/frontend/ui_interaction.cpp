/*
 * Turns the pointer and keyboard into actions on the widgets, once a frame. The pointer is matched
 * against the layout to find the control under it, and that target then drives hover, press,
 * slider drags and clicks. A press is remembered until release, so a click needs both on the same
 * control. Text is edited in a buffer of its own, passed to the field as it changes and either
 * confirmed or put back at the end.
 */
#include "frontend/ui_interaction.h"

#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui.h"

namespace cs::frontend {

namespace {

// The first match wins, so an object with both a button and a toggle acts as a button.
engine::Widget* selectable(engine::SceneObject& o) {
  if (auto* b = o.getComponent<engine::Button>()) return b;
  if (auto* t = o.getComponent<engine::Toggle>()) return t;
  if (auto* s = o.getComponent<engine::Slider>()) return s;
  if (auto* f = o.getComponent<engine::InputField>()) return f;
  return nullptr;
}

bool usable(engine::Widget* w) {
  return w && w->usable();
}

// Drawn surfaces stop the pointer; texts and see-through containers let it pass.
bool blocks(const engine::SceneObject& o) {
  if (const auto* i = o.getComponent<engine::Image>(); i && i->visible() && i->color.a > 0)
    return true;
  if (const auto* r = o.getComponent<engine::RawImage>(); r && r->visible() && r->color.a > 0)
    return true;
  if (const auto* p = o.getComponent<engine::RectPanel>(); p && p->visible() && p->color.a > 0)
    return true;
  // Controls block even without a visible surface of their own, so a bare click area still takes
  // the pointer.
  for (const auto& c : o.components()) {
    if (auto* w = dynamic_cast<engine::Widget*>(c.get()); w && w->visible()) {
      if (dynamic_cast<engine::Button*>(w) || dynamic_cast<engine::Toggle*>(w) ||
          dynamic_cast<engine::Slider*>(w) || dynamic_cast<engine::InputField*>(w))
        return true;
    }
  }
  return false;
}

// The root counts as inside itself.
bool insideOf(const engine::SceneObject& o, const engine::SceneObject& root) {
  for (const engine::SceneObject* p = &o; p; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}

// Drops continuation bytes up to and including the lead byte, so a two-byte letter goes in one
// keystroke and no half character stays.
void popUtf8(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Counts the bytes that start a character: "aé" has three bytes and gives 2.
size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

engine::SceneObject* UiInteraction::hit(const UiLayout& layout, Vec2 p, bool& blocked) const {
  // Behind an open modal panel nothing takes the pointer; a dimmed one covers the whole screen.
  const engine::Modal* modal = scene_ ? engine::topModal(*scene_) : nullptr;
  blocked = modal && modal->dim;
  const auto& nodes = layout.nodes();
  // Nodes are drawn first to last, so searching backwards meets the topmost surface first.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->rect.contains(p) || !blocks(*it->object)) continue;
    if (modal && !insideOf(*it->object, modal->object())) continue;
    blocked = true;
    for (engine::SceneObject* o = it->object; o; o = o->parent()) {
      if (!layout.find(o)) break;
      // The surface hit may be a label's or icon's, so the nearest control above it in the tree
      // answers. A disabled one gives null but leaves the pointer blocked, so nothing behind it is
      // pressed instead.
      if (engine::Widget* w = selectable(*o)) return usable(w) ? o : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

void UiInteraction::endEdit(bool keep) {
  engine::InputField* f = focused_;
  focused_ = nullptr;
  if (f && keep) f->setTextAsPlayer(edit_);
  // Each keystroke has already reached the field, so cancelling has to write the old text back.
  if (f && !keep) f->typeAsPlayer(beforeEdit_);
  edit_.clear();
  beforeEdit_.clear();
}

void UiInteraction::dragSlider(const UiLayout& layout, Vec2 p) {
  auto* s = pressed_ ? pressed_->getComponent<engine::Slider>() : nullptr;
  const UiNode* n = pressed_ ? layout.find(pressed_) : nullptr;
  if (!s || !n || !usable(s)) return;
  const float knob = n->rect.height * 0.5f;
  // At least one pixel, so a slider no wider than its knob doesn't divide by zero.
  const float span = std::max(n->rect.width - 2 * knob, 1.0f);
  // Reverses the drawer's knob position: on a 300 by 40 slider, 150 pixels from the left gives
  // (150 - 20) / 260 = 0.5.
  const float k = clamp01((p.x - n->rect.x - knob) / span);
  s->setValueAsPlayer(s->minValue + (s->maxValue - s->minValue) * k);
}

int UiInteraction::update(engine::Scene& scene, engine::Input& input, const UiLayout& layout,
                          int windowHeight, double time) {
  if (&scene != scene_) {
    // A new scene: nothing of the old one may be touched again.
    scene_ = &scene;
    hovered_ = pressed_ = nullptr;
    focused_ = nullptr;
    edit_.clear();
  }
  // Objects gone since the last frame drop out.
  if (pressed_ && !layout.find(pressed_)) pressed_ = nullptr;
  if (focused_ && !layout.find(&focused_->object())) {
    focused_ = nullptr;
    edit_.clear();
  }

  // The pointer: the mouse, or the first finger on a touch screen.
  Vec2 p = input.mousePosition();
  bool down = input.getMouseButton(engine::MouseButton::Left);
  if (!input.touches().empty()) {
    const engine::Touch& t = input.touches().front();
    p = t.position;
    down = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
  }
  p.y = static_cast<float>(windowHeight) - p.y;  // window pixels from the top
  // Comparing with the last frame covers touches; the mouse events add a click that starts and
  // ends between two updates, where the button is never seen down. Both flags may then be set, so
  // the press has to be handled before the release.
  const bool wentDown = (down && !wasDown_) || input.getMouseButtonDown(engine::MouseButton::Left);
  const bool wentUp = (!down && wasDown_) || input.getMouseButtonUp(engine::MouseButton::Left);
  wasDown_ = down;

  bool blocked = false;
  engine::SceneObject* target = hit(layout, p, blocked);
  hovered_ = target;
  overUi_ = blocked;
  int clicks = 0;

  if (wentDown) {
    pressed_ = target;
    // Pressing anywhere else confirms the edit; pressing the same field goes on with it.
    if (focused_ && (!target || target != &focused_->object())) endEdit(true);
    if (pressed_ && pressed_->getComponent<engine::Slider>()) dragSlider(layout, p);
  }
  if (down && pressed_) dragSlider(layout, p);
  if (wentUp) {
    engine::SceneObject* was = pressed_;
    pressed_ = nullptr;
    if (was && was == target) {
      if (auto* b = was->getComponent<engine::Button>()) {
        clicks += b->click() ? 1 : 0;
      } else if (auto* t = was->getComponent<engine::Toggle>()) {
        clicks += t->pressAsPlayer() ? 1 : 0;
      } else if (auto* f = was->getComponent<engine::InputField>()) {
        // A second click on the focused field must not take a new copy, or Escape would no longer
        // restore the text from before the edit.
        if (focused_ != f) {
          focused_ = f;
          edit_ = f->text();
          beforeEdit_ = edit_;
        }
        ++clicks;
      }
    }
  }

  // Typing into the focused field.
  if (focused_) {
    const std::string& typed = input.typedText();
    for (size_t i = 0; i < typed.size();) {
      const unsigned char c = static_cast<unsigned char>(typed[i]);
      // The lead byte tells the character's length, 0xC3 giving 2 and 0xE2 giving 3, so a
      // character is added or refused whole. The limit counts characters, not bytes.
      const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      if (c >= 0x20 && (focused_->characterLimit <= 0 ||
                        utf8Length(edit_) < static_cast<size_t>(focused_->characterLimit)))
        edit_.append(typed, i, len);
      i += len;
    }
    if (input.getKeyDown(engine::Key::Backspace)) popUtf8(edit_);
    // Each keystroke reaches the field at once, so what is shown beside it follows the typing.
    if (edit_ != focused_->text()) focused_->typeAsPlayer(edit_);
    if (input.getKeyDown(engine::Key::Return) || input.getKeyDown(engine::Key::Tab)) {
      endEdit(true);
    } else if (input.getKeyDown(engine::Key::Escape)) {
      // Escape ends just the edit here; a panel closes on it only when no field has the focus.
      endEdit(false);
    }
  } else if (input.getKeyDown(engine::Key::Escape) && engine::pressBack(scene)) {
    // Escape (the back key on a phone) closes the top panel.
    ++clicks;
  }
  caretOn_ = std::fmod(time, 1.0) < 0.55;
  return clicks;
}

}  // namespace cs::frontend
