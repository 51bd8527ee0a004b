/*
 * Makes the widgets that the customization pages are put together from. Buttons, swatches,
 * thumbnails and sliders are placed through the UiBuilder, bound to the caller's callback and
 * registered under their automation name. Callbacks are moved into the binding, and those that
 * need their own widget are wrapped in a lambda that holds a reference to it, so the widget must
 * exist whenever its binding runs. The palettes are built once and shared by all callers.
 */
#include "scenes/garage/customization/customization_kit.h"

#include "platform/engine/ui.h"

namespace cs::scenes::garage::customization {

using engine::SceneObject;
using namespace anchor;

// The list is a local static, built on the first call, so the reference stays valid for the rest
// of the run and need not be copied.
const std::vector<Color>& swatchColours() {
  static const std::vector<Color> colours = {{1, 1, 1, 1},
                                             {0.08f, 0.08f, 0.09f, 1},
                                             {0.6f, 0.62f, 0.65f, 1},
                                             {0.85f, 0.1f, 0.08f, 1},
                                             {0.5f, 0.05f, 0.08f, 1},
                                             {0.98f, 0.55f, 0.05f, 1},
                                             {0.98f, 0.85f, 0.1f, 1},
                                             {0.55f, 0.85f, 0.1f, 1},
                                             {0.15f, 0.6f, 0.2f, 1},
                                             {0.35f, 0.8f, 0.9f, 1},
                                             {0.12f, 0.3f, 0.85f, 1},
                                             {0.05f, 0.1f, 0.35f, 1},
                                             {0.55f, 0.15f, 0.7f, 1},
                                             {0.95f, 0.4f, 0.7f, 1},
                                             {0.75f, 0.6f, 0.35f, 1}};
  return colours;
}

const std::vector<Color>& tintColours() {
  static const std::vector<Color> tints = {{1, 1, 1, 1},           {0.6f, 0.6f, 0.6f, 1},
                                           {0.3f, 0.3f, 0.3f, 1},  {0.1f, 0.1f, 0.1f, 1},
                                           {0.2f, 0.35f, 0.6f, 1}, {0.5f, 0.2f, 0.2f, 1}};
  return tints;
}

SceneObject& PageKit::page(SceneObject& parent, const std::string& key,
                           const std::string& title) const {
  SceneObject& p = ui_.panel("Page." + key, &parent, kRight, {-24, 50}, {680, 800});
  // The object name "Title" matters: the customization screen finds this child by it and uses the
  // text as the label of the page's tab.
  ui_.text("Title", &p, kTop, {0, 18}, {600, 64}, title, 48);
  ui_.name("tuning.page." + key, p);
  p.setActive(false);
  return p;
}

SceneObject& PageKit::button(SceneObject& parent, const std::string& automationName, Vec2 at,
                             Vec2 offset, Vec2 size, const std::string& label, Color color,
                             const std::string& binding, std::function<void()> fn) const {
  // Buttons lower than 80 get the smaller font: a 52 high tab uses 28, an 86 high button 34.
  SceneObject& b =
      ui_.button(automationName, &parent, at, offset, size, label, color, size.y < 80 ? 28 : 34);
  UiBuilder::onClick(b, binding, std::move(fn));
  ui_.name(automationName, b);
  return b;
}

SceneObject& PageKit::selfButton(SceneObject& parent, const std::string& automationName, Vec2 at,
                                 Vec2 offset, Vec2 size, const std::string& label, Color color,
                                 const std::string& binding,
                                 std::function<void(SceneObject&)> fn) const {
  SceneObject& b =
      ui_.button(automationName, &parent, at, offset, size, label, color, size.y < 80 ? 28 : 34);
  // Capturing `b` by reference binds to the button object, not to the local name, so the handler
  // stays good after this function returns.
  UiBuilder::onClick(b, binding, [fn = std::move(fn), &b] { fn(b); });
  ui_.name(automationName, b);
  return b;
}

// Built from a bare group, with an Image to show the colour and a ClickArea of the same colour to
// take the clicks and carry the outline.
SceneObject& PageKit::swatch(SceneObject& parent, const std::string& automationName, Vec2 offset,
                             Color c, const std::string& binding,
                             std::function<void(SceneObject&)> fn) const {
  SceneObject& s = ui_.group(automationName, &parent, kTopLeft, offset, {64, 64});
  s.addComponent<engine::Image>().color = c;
  auto& click = s.addComponent<engine::ClickArea>();
  click.color = c;
  click.addBinding(binding, [fn = std::move(fn), &s] { fn(s); });
  // The picked swatch of its row ("paint.swatch.3" is of "paint.swatch") is outlined.
  const std::string row = automationName.substr(0, automationName.rfind('.'));
  // `row` is copied because it is a local; the swatch and its parent are scene objects and are
  // held by reference.
  click.addBinding("outline the pick", [&s, &parent, row] {
    // The row is gathered by name at each click, so swatches added to the parent later take part
    // too. With the row "paint.swatch", "paint.swatch.12" matches but "paint.swatches.1" does not,
    // because the dot is part of the test. Other rows on the same page keep their own outline.
    for (SceneObject* other : parent.children()) {
      auto* area = other->getComponent<engine::ClickArea>();
      if (area && other->name().rfind(row + ".", 0) == 0) area->outlined = other == &s;
    }
  });
  ui_.name(automationName, s);
  return s;
}

SceneObject& PageKit::thumbnail(SceneObject& parent, const std::string& automationName, Vec2 offset,
                                Vec2 size, engine::TextureHandle texture,
                                const std::string& binding, std::function<void()> fn,
                                SceneObject** image) const {
  SceneObject& b = ui_.button(automationName, &parent, kTopLeft, offset, size, "");
  // The picture is 10 smaller than the button each way, which leaves a border of 5 on every side:
  // a 150 by 100 button shows a 140 by 90 picture.
  SceneObject& picture = ui_.rawImage("Picture", &b, kCenter, {}, size - Vec2(10, 10), texture);
  if (image) *image = &picture;
  UiBuilder::onClick(b, binding, std::move(fn));
  ui_.name(automationName, b);
  return b;
}

SceneObject& PageKit::slider(SceneObject& parent, const std::string& automationName, Vec2 offset,
                             float min, float max, const std::string& binding,
                             std::function<void(SceneObject&)> fn) const {
  SceneObject& s = ui_.slider(automationName, &parent, kTopLeft, offset, {400, 30}, min, max);
  // The new value handed to the binding is dropped; `fn` gets the slider object and reads the
  // value from its component. The lookup is not checked for null, so ui_.slider has to put the
  // Slider on the object it returns.
  s.getComponent<engine::Slider>()->addBinding(binding, [fn = std::move(fn), &s](float) { fn(s); });
  ui_.name(automationName, s);
  return s;
}

// Unlike the other widgets, a label is not registered for automation; `name` is just its object
// name.
SceneObject& PageKit::label(SceneObject& parent, const std::string& name, Vec2 offset,
                            const std::string& content) const {
  return ui_.text(name, &parent, kTopLeft, offset, {620, 40}, content, 28,
                  engine::TextAlign::MiddleLeft, theme::kMuted);
}

}  // namespace cs::scenes::garage::customization
